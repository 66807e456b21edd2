// CSpinLap: the timing screen. For now a plain screen that clears the frame;
// the full screen replaces this class body.
#pragma once

class QVX;

class CSpinLap {
public:
    CSpinLap();
    virtual ~CSpinLap();
    CSpinLap(const CSpinLap&) = delete;
    CSpinLap& operator=(const CSpinLap&) = delete;

    bool Update();  // true ends the program
    void Render();

private:
    QVX* m_engine;  // own reference, released in the destructor
};
