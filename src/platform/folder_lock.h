// CFolderLock: one copy of the program per data folder. Two copies would each
// save the profile after every solve, and the last writer would drop the
// other's solves; a second copy would also truncate the first one's log.
//
// The lock is an advisory flock on "spinlap.lock" in the folder, held for the
// life of the object; the system releases it when the process ends, however
// it ends, so a crash never leaves a stale lock.
#pragma once

#include <string>

class CFolderLock {
public:
    enum class State {
        Held,         // this process holds the lock
        HeldByOther,  // another process holds it: do not touch the folder
        Unusable,     // the lock file cannot be used (not a regular file, no access)
        Unwritable,   // no folder, or a read-only one without a lock file: nothing can be overwritten there
    };

    explicit CFolderLock(const std::string& folder);
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    State GetState() const { return m_state; }
    // Whether the program may go on: the lock is held, or nothing in the
    // folder can be written by anyone.
    bool MayRun() const { return m_state == State::Held || m_state == State::Unwritable; }
    // One line for a person: why the program cannot go on, or a warning.
    const std::string& GetMessage() const { return m_message; }
    const std::string& GetPath() const { return m_path; }

    // The holder leaves a line for a second copy (its window, so that the
    // second copy can bring it to the front); false when it cannot.
    bool Publish(const std::string& line);
    // What the holder left in the lock file, when another process holds it
    // ("" when nothing could be read). The text is the holder's word only:
    // the reader checks what it names before it uses it.
    std::string ReadPublished() const;

private:
    std::string m_path;
    int m_fd = -1;
    State m_state = State::Unusable;
    std::string m_message;
};
