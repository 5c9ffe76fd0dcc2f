// File-system back-ends, file objects, volumes and listeners that record what
// the manager asks of them.
#ifndef TESTS_ZUVO_FILESYSTEM_FAKES_H
#define TESTS_ZUVO_FILESYSTEM_FAKES_H

#include <cstring>
#include <string>
#include <vector>

#include "zuvo/containers/ConstArray.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/FileSystem.h"
#include "zuvo/core/FrailArray.h"

namespace filesystem_test {

using namespace zuvo;

inline String str(char const* text) {
    return toStringObjectFromUTF8(text, static_cast<int>(std::strlen(text)));
}

inline std::string utf8(String const& text) {
    if (text->isNull()) return "<null>";
    String z = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), static_cast<size_t>(z->getDataBytes()));
}

inline PT<IURI> uri(char const* text) {
    return newObj<CURI>(str(text));
}

// A file object, and a cursor, that only knows its name: the back-end's tag
// and what it was asked about.
class CFakeFileObject : public CObject, public virtual IFileObjectCursor {
public:
    explicit CFakeFileObject(std::string const& name) : m_name(name) {}

    int getType() const override { return 0; }
    bool isFile() const override { return true; }
    bool isFolder() const override { return false; }
    bool mightContainFolders() const override { return false; }
    bool mightContainNonVirtualItems() const override { return false; }
    String getName() const override { return str(m_name.c_str()); }
    long long getSize() const override { return 0; }
    long long getAccessTimeMicros() const override { return 0; }
    long long getModifiedTimeMicros() const override { return 0; }
    long long getCreatedTimeMicros() const override { return 0; }
    void setCreatedTimeMicros(long long) override {}
    int getAttributes() const override { return 0; }
    void setAttributes(int) override {}
    PT<IURI> getURI() const override { return nullptr; }
    PT<IURI> getIconURI(bool) const override { return nullptr; }
    bool next() override { return false; }
    PT<IFileObjectCursor> createSubFolderCursor() override { return nullptr; }

private:
    std::string m_name;
};

class CFakeVolume : public CObject, public virtual IFileSystemVolume {
public:
    explicit CFakeVolume(String const& id) : m_id(id) {}
    String getVolumeID() const override { return m_id; }
    String getName() const override { return m_id; }
    PT<IURI> getRootURI() const override { return nullptr; }

private:
    String m_id;
};

// A back-end that supports the URIs of one scheme, knows a list of volume ids
// and roots, and keeps its listeners in a listener list.
class CFakeFileSystem : public CObject, public virtual IFileSystem {
public:
    CFakeFileSystem(char const* tag, char const* scheme) : m_tag(tag), m_scheme(str(scheme)) {}

    bool isURISupported(IURI const& uri) const override { return uri.hasScheme(m_scheme); }
    bool isVolumeID(String const& id) const override {
        for (std::string const& v : volumes) {
            if (v == utf8(id)) return true;
        }
        return false;
    }
    PT<IFileSystemVolume> getVolumeFromURI(IURI const& uri) override {
        return newObj<CFakeVolume>(str((m_tag + ":" + utf8(uri.toString())).c_str()));
    }
    PT<IFileSystemVolume> getVolume(String const& id) override {
        return newObj<CFakeVolume>(str((m_tag + ":" + utf8(id)).c_str()));
    }
    PT<IConstEnum> getVolumeIDEnum(String const& selector) override {
        lastSelector = utf8(selector);
        P<CConstArray> ids = newObj<CConstArray>();
        for (std::string const& v : volumes) ids->add(String(str(v.c_str())).get());
        return ids->getConstElementEnum();
    }
    void addVolumeListenerWeak(IFileSystemVolumeListener* listener) override {
        ++registrations;
        if (failRegistration) throw CInvalidObjectStateError(str("registration refused"), this, nullptr);
        m_listeners.addWeak(listener);
    }
    void addVolumeListenerStrong(IFileSystemVolumeListener* listener) override {
        ++registrations;
        m_listeners.addStrong(listener);
    }
    void removeVolumeListener(IFileSystemVolumeListener* listener) override {
        ++unregistrations;
        m_listeners.remove(listener);
    }
    long long getAvailableSpaceInFolder(IURI const&) override { return space; }
    PT<IConstEnum> getRootURIEnum() override {
        P<CConstArray> list = newObj<CConstArray>();
        for (std::string const& r : roots) list->add(P<IURI>(uri(r.c_str())).get());
        return list->getConstElementEnum();
    }
    PT<IConstEnum> getTraceFromRootEnum(IURI const& target) override {
        P<CConstArray> list = newObj<CConstArray>();
        list->add(&target);
        return list->getConstElementEnum();
    }
    PT<IFileObjectCursor> createFolderContentsCursor(IURI const&, String const& pattern) override {
        lastPattern = utf8(pattern);
        return newObj<CFakeFileObject>(m_tag + " cursor");
    }
    PT<IFileObjectCursor> createVirtualFolderContentsCursor(IURI const&) override {
        return newObj<CFakeFileObject>(m_tag + " virtual cursor");
    }
    PT<IFileObject> getFileObject(IURI const& target) override {
        if (failFileObject) throw CNoSuchObjectError(target.toString());
        return newObj<CFakeFileObject>(m_tag);
    }

    // Reports a volume change to every registered listener, as a platform would.
    void fireAdded() {
        m_listeners.notify([this](IFileSystemVolumeListener* l) { l->onVolumeAdded(this); });
    }
    void fireRemoved() {
        m_listeners.notify([this](IFileSystemVolumeListener* l) { l->onVolumeRemoved(this); });
    }
    int listenerCount() const { return m_listeners.getElementCount(); }

    std::vector<std::string> volumes;
    std::vector<std::string> roots;
    std::string lastSelector;
    std::string lastPattern;
    long long space = 0;
    bool failRegistration = false;
    bool failFileObject = false;
    int registrations = 0;
    int unregistrations = 0;

private:
    std::string m_tag;
    String m_scheme;
    TFrailArray<IFileSystemVolumeListener> m_listeners;
};

// Writes "<name> added|removed" to a shared log and remembers the argument.
class CRecordingListener : public CObject, public virtual IFileSystemVolumeListener {
public:
    CRecordingListener(char const* name, std::vector<std::string>* log) : m_name(name), m_log(log) {}

    void onVolumeAdded(IFileSystem* fileSystem) override { record("added", fileSystem); }
    void onVolumeRemoved(IFileSystem* fileSystem) override { record("removed", fileSystem); }

    std::vector<IFileSystem*> arguments;

private:
    void record(char const* what, IFileSystem* fileSystem) {
        m_log->push_back(m_name + " " + what);
        arguments.push_back(fileSystem);
    }

    std::string m_name;
    std::vector<std::string>* m_log;
};

} // namespace filesystem_test

#endif
