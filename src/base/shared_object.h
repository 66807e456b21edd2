// SharedObject: the base of the program's shared objects (the session data,
// the two dialogs and the two tooltips). Each has one instance, created by
// the first call of its `Instance` accessor and destroyed by the program's
// entry at exit, while the engine is still there:
//
//     class CTooltip : public SharedObject<CTooltip> { ... };
//     CTooltip::Instance()->Show("...");
//     CTooltip::DestroyInstance();  // the next Instance() makes a fresh one
//
// A class whose constructor is private names SharedObject<itself> a friend.
#pragma once

template <typename T>
class SharedObject {
public:
    static T* Instance() {
        T*& instance = Slot();
        if (!instance) instance = new T();
        return instance;
    }

    static void DestroyInstance() {
        T*& instance = Slot();
        delete instance;
        instance = nullptr;
    }

protected:
    SharedObject() = default;
    ~SharedObject() = default;

private:
    // A plain pointer rather than a static object: nothing may be left for
    // static destruction after the engine is gone.
    static T*& Slot() {
        static T* instance = nullptr;
        return instance;
    }
};
