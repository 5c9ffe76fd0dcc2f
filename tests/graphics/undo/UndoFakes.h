// Stand-ins of the undo model's tests: a clock the tests set, an operation
// that does what its script says and writes what it did into a journal, and
// an element kind with content of its own, made by a test factory.
#ifndef GRAPHICS_TESTS_UNDO_UNDOFAKES_H
#define GRAPHICS_TESTS_UNDO_UNDOFAKES_H

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/elements/GraphicElement.h"
#include "graphics/undo/Operation.h"
#include "zuvo/services/TimeManager.h"

namespace undotest {

// The milliseconds the test clock tells.
inline std::atomic<long long> clockNow{0x1234589abcdefLL};

class CTestClock : public zuvo::CObject, public virtual zuvo::ITimeManager {
public:
    long long getTimeMillis() const override { return clockNow.load(); }
};

inline zuvo::PT<zuvo::ITimeManager> createTestClock() {
    return zuvo::newObj<CTestClock>();
}

// What the scripted operations did, in order: "do:a", "undo:a".
using Journal = std::vector<std::string>;

// Does and undoes nothing but write into the journal; answers and throws as
// its script says, and counts the living instances.
class CScriptedOperation : public graphics::components::COperationElement {
public:
    CScriptedOperation(std::string const& name, Journal* journal, int* alive = nullptr)
        : COperationElement(nullptr, wxString::FromUTF8(name.c_str())), m_tag(name), m_journal(journal),
          m_alive(alive) {
        if (m_alive != nullptr) ++*m_alive;
    }
    ~CScriptedOperation() override {
        if (m_alive != nullptr) --*m_alive;
    }

    bool Do() override {
        if (m_journal != nullptr) m_journal->push_back("do:" + m_tag);
        if (throwOnDo) throw std::runtime_error("do failed: " + m_tag);
        return doResult;
    }
    bool Undo() override {
        if (m_journal != nullptr) m_journal->push_back("undo:" + m_tag);
        if (throwOnUndo) throw std::runtime_error("undo failed: " + m_tag);
        return undoResult;
    }

    bool doResult = true;
    bool undoResult = true;
    bool throwOnDo = false;
    bool throwOnUndo = false;

private:
    std::string m_tag;
    Journal* m_journal;
    int* m_alive;
};

// An application kind with a list of lines as its content, which Clear
// empties and Assign copies.
class CNoteElement : public graphics::CGraphicElement {
public:
    graphics::GraphicElementType GetType() const override { return graphics::GraphicTypeCustom; }
    wxString GetTypeName() const override { return "test-note"; }
    void PaintTo(graphics::SViewContext const&) override {}
    void Assign(graphics::CGraphicBase* source) override {
        CGraphicElement::Assign(source);
        if (auto* other = zuvo::tryCast<CNoteElement>(static_cast<zuvo::IBase*>(source))) lines = other->lines;
    }
    void Clear() override { lines.clear(); }
    std::vector<std::string> lines;
};

// An application kind that no factory makes.
class COrphanElement : public graphics::CGraphicElement {
public:
    graphics::GraphicElementType GetType() const override { return graphics::GraphicTypeCustom; }
    wxString GetTypeName() const override { return "test-orphan"; }
    void PaintTo(graphics::SViewContext const&) override {}
};

class CNoteFactory : public zuvo::CObject, public virtual graphics::IGraphicElementFactory {
public:
    zuvo::PT<graphics::CGraphicElement> NewInstance(wxString const& typeName) override {
        if (typeName == "test-note") return zuvo::newObj<CNoteElement>();
        return nullptr;
    }
};

// Installs the note factory for one test and takes it away again.
class CScopedNoteFactory {
public:
    CScopedNoteFactory() { graphics::CGraphicElement::SetFactory(zuvo::newObj<CNoteFactory>().get()); }
    ~CScopedNoteFactory() { graphics::CGraphicElement::SetFactory(nullptr); }
    CScopedNoteFactory(CScopedNoteFactory const&) = delete;
    CScopedNoteFactory& operator=(CScopedNoteFactory const&) = delete;
};

} // namespace undotest

#endif
