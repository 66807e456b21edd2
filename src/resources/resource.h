// ResDesc: the base of every resource descriptor a resource script declares.
//
// A descriptor holds the parameters of one named resource and, after the
// first request, the object created from them. The resource manager owns the
// descriptors; a descriptor owns the object it created until FreeObject.
//
// Writing a kind:
//   - derive from ResDesc, pass the kind (list index, ResKind) to the base;
//   - ParseParameter(lexer, token) reads the value of every parameter the
//     kind accepts and returns true; for any other token return
//     ResDesc::ParseParameter(lexer, token) (it handles "resgroup" and
//     answers false for the rest, which the block loop then reports);
//   - GetObject (or GetHandle) creates the object on first use and returns
//     the same one afterwards; FreeObject frees it and leaves the parameters;
//   - a kind with parameters of its own gives itself
//     `void CopyParameters(const RKind& base)`, which calls CopyCommon(base)
//     and copies its parameter values (never its object);
//   - its factory `ResDesc* MakeRKind(const ResDesc* base)` is
//     `return CopyOf<RKind>(base);`: the kind's defaults when base is null,
//     otherwise a copy of base's parameters (name, file name and group
//     included; the parser then sets the new name). Base is always of the
//     same kind.
#pragma once

#include <cstdint>
#include <string>

class qvxResourceManager;
class ScriptLexer;

// Descriptor lists of the manager; a resource keyword's token type minus 11
// is its list.
enum ResKind {
    RES_SCRIPT = 0,
    RES_RAWDATA = 1,
    RES_TEXTURE = 2,
    RES_EFFECT = 3,
    RES_MUSIC = 4,    // never filled
    RES_STREAM = 5,
    RES_TARGET = 6,   // never filled
    RES_SPRITE = 7,
    RES_ANIMATION = 8,
    RES_FONTX = 9,
    RES_FONT = 10,
    RES_PARTICLE = 11,
    RES_DISTORT = 12,
    RES_STRINGTABLE = 13,
    RES_KIND_COUNT = 14,
};

class ResDesc {
public:
    // Longest resource name a script may declare (the format's 128-character
    // field with its terminator).
    static constexpr size_t kMaxNameLength = 127;

    explicit ResDesc(int kind) : m_kind(kind) {}
    virtual ~ResDesc() = default;
    ResDesc(const ResDesc&) = delete;
    ResDesc& operator=(const ResDesc&) = delete;

    // The created object, made on first use with the help of `manager` (which
    // outlives the descriptor). Null for kinds with a handle, and on failure;
    // a failed creation is tried again on the next call.
    virtual void* GetObject(qvxResourceManager* manager);
    // The created handle (sound effects, streams); null for the other kinds.
    virtual void* GetHandle(qvxResourceManager* manager);
    // Frees the created object or handle; the descriptor stays usable. The
    // manager calls it before deleting a descriptor.
    virtual void FreeObject() {}

    // Reads the block after "{" up to and including its "}" (or up to a
    // resource keyword or the end of the text, which is reported).
    void ParseBlock(ScriptLexer& lexer);

    int Kind() const { return m_kind; }
    const std::string& Name() const { return m_name; }
    const std::string& FileName() const { return m_filename; }
    int Group() const { return m_resgroup; }
    void SetName(const std::string& name) { m_name = name; }
    void SetFileName(const std::string& filename) { m_filename = filename; }
    void SetGroup(int group) { m_resgroup = group; }
    // The copy of a kind without parameters of its own: name, file name, group.
    void CopyParameters(const ResDesc& base) { CopyCommon(base); }

protected:
    // Reads the value of one parameter whose keyword (type `token`) is the
    // current token. True when the kind accepts the parameter.
    virtual bool ParseParameter(ScriptLexer& lexer, int token);
    // Copies name, file name and group from `base` (for the factories).
    void CopyCommon(const ResDesc& base);

private:
    int m_kind;
    std::string m_name;
    std::string m_filename;  // "filename", or "texture" for sprites, animations, meshes
    int m_resgroup = 0;
};

// The factory of every kind: a new `Kind` with its defaults, or with the
// parameters of `base` (a descriptor of the same kind) when one is given.
template <typename Kind>
ResDesc* CopyOf(const ResDesc* base) {
    Kind* desc = new Kind();
    if (base) desc->CopyParameters(static_cast<const Kind&>(*base));
    return desc;
}
