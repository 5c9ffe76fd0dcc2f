/*
 * Checks the listing of local folders, first through a cursor built directly and then through the
 * file-system back-end and the global manager that hand out cursors. Tests that need known entries
 * build the same sample folder on disk, wrap its path in a file URI and compare the entries with a
 * fixed sorted list. A cursor starts before its first entry, so next() has to succeed before an
 * entry's properties mean anything. Operations the back-end lacks are pinned down too, by
 * exception type and exact message.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/FileSystemManager.h"
#include "zuvo/wx/FileSystem.h"
#include "zuvo/wx/FolderCursor.h"

namespace {

using namespace zuvo;
using namespace disktest;
using wx::CFileSystem;
using wx::CFileSystemFolderCursor;

// Compared with the whole error text, so a change of wording in the library fails these tests even
// where the exception type stays the same.
std::string const NotImplemented = "Method not implemented (): unspecified method.";

// A folder with a dot-file, two files and a sub-folder.
std::string makeSampleFolder() {
    std::string folder = makeFolder("sample");
    // Shows that dot-files are listed like other entries.
    writeFile(folder + "/.hidden", "h");
    writeFile(folder + "/a.xml", "<a/>");
    writeFile(folder + "/b.txt", "b");
    mkdir((folder + "/sub").c_str(), 0755);
    // Matches "*.xml" but lies one level down: a cursor that descended into sub-folders would
    // return it beside a.xml and fail the filter cases.
    writeFile(folder + "/sub/inner.xml", "<i/>");
    return folder;
}

// The entries a cursor walks, sorted, each with "/" after a folder's name.
std::vector<std::string> walk(IFileObjectCursor& cursor) {
    // The cursor is used up by the walk: it is left past its end, and a second walk would return
    // an empty list.
    std::vector<std::string> names;
    while (cursor.next()) {
        std::string name = utf8(cursor.getName());
        // Exactly one of the two holds for an entry that still exists; a deleted entry is neither,
        // so the folder must not change during a walk.
        EXPECT_NE(cursor.isFile(), cursor.isFolder()) << name;
        EXPECT_EQ(cursor.isFile() ? 0 : 1, cursor.getType()) << name;
        EXPECT_EQ(cursor.isFolder(), cursor.mightContainFolders()) << name;
        EXPECT_FALSE(cursor.mightContainNonVirtualItems());
        names.push_back(cursor.isFolder() ? name + "/" : name);
    }
    // The order in which a cursor returns entries is not part of the test, so expected lists must
    // be written in sorted order, ".hidden" before "a.xml".
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FolderCursor, FiltersListWhatTheFolderHolds) {
    std::string const folder = makeSampleFolder();
    std::vector<std::string> all = {".hidden", "a.xml", "b.txt", "sub/"};
    struct Case {
        String filter;
        std::vector<std::string> expected;
    };
    // A nil filter and an empty one both mean no filtering. A pattern applies to folders as well:
    // "*.xml" drops "sub/" along with "b.txt".
    Case const cases[] = {
        {String(nil), all}, {String(""), all}, {String("*.xml"), {"a.xml"}}, {String("*.none"), {}}};
    for (Case const& c : cases) {
        P<CFileSystemFolderCursor> cursor = newObj<CFileSystemFolderCursor>(*fileURI(folder), c.filter);
        EXPECT_EQ(c.expected, walk(*cursor)) << utf8(c.filter);
        // Past the end it stays there.
        EXPECT_FALSE(cursor->next());
    }
    // The same as the folder's listing itself.
    std::vector<std::string> listed = listFolder(folder);
    // Walked by hand because walk() would turn "sub" into "sub/", which the plain listing does not
    // have.
    P<CFileSystemFolderCursor> cursor = newObj<CFileSystemFolderCursor>(*fileURI(folder), String(""));
    std::vector<std::string> names;
    while (cursor->next()) names.push_back(utf8(cursor->getName()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(listed, names);
}

TEST(FolderCursor, BeforeTheFirstEntryAndAfterDeletion) {
    std::string const folder = makeSampleFolder();
    P<CFileSystemFolderCursor> cursor = newObj<CFileSystemFolderCursor>(*fileURI(folder), String("b.txt"));
    // Before the first next() the name is empty, yet the cursor already reports a folder; callers
    // cannot take isFolder() alone as a sign of a current entry.
    EXPECT_EQ("", utf8(cursor->getName()));
    EXPECT_FALSE(cursor->isFile());
    EXPECT_TRUE(cursor->isFolder());
    ASSERT_TRUE(cursor->next());
    EXPECT_TRUE(cursor->isFile());
    // The name survives the deletion but isFile() turns false, so the kind is looked up on disk at
    // each call, not remembered from next().
    removeTree(folder + "/b.txt");
    EXPECT_EQ("b.txt", utf8(cursor->getName()));
    EXPECT_FALSE(cursor->isFile());
    EXPECT_FALSE(cursor->isFolder());
    // Type 1 means only "not a file": here it is returned although isFolder() is false.
    EXPECT_EQ(1, cursor->getType());
}

TEST(FolderCursor, MissingAndEmptyFolders) {
    std::string const empty = makeFolder("empty");
    std::string const missing = scratchFolder() + "/missing";
    // A folder that does not exist behaves like an empty one: neither the constructor nor next()
    // throws, and repeated calls keep returning false.
    for (std::string const& folder : {empty, missing}) {
        P<CFileSystemFolderCursor> cursor = newObj<CFileSystemFolderCursor>(*fileURI(folder), String(nil));
        EXPECT_FALSE(cursor->next()) << folder;
        EXPECT_FALSE(cursor->next()) << folder;
    }
}

TEST(FolderCursor, SubFolderCursorsAndUnimplementedOperations) {
    std::string const folder = makeSampleFolder();
    P<CFileSystemFolderCursor> onFile = newObj<CFileSystemFolderCursor>(*fileURI(folder), String("a.xml"));
    ASSERT_TRUE(onFile->next());
    // The kind of the entry is checked first: a file gives this CError, while a real folder gets
    // as far as the not-implemented error below.
    EXPECT_EQ("The file object is not a folder.", errorText<CError>([&] { onFile->createSubFolderCursor(); }));

    // A filter without wildcards selects the entry of that name, here the sub-folder.
    P<CFileSystemFolderCursor> onFolder = newObj<CFileSystemFolderCursor>(*fileURI(folder), String("sub"));
    ASSERT_TRUE(onFolder->next());
    ASSERT_TRUE(onFolder->isFolder());
    EXPECT_EQ(NotImplemented, errorText<CMethodNotImplementedError>([&] { onFolder->createSubFolderCursor(); }));

    // The cursor stands on a.xml throughout, so the errors cannot come from a missing current
    // entry.
    std::vector<std::function<void()>> const operations = {
        [&] { onFile->getSize(); },
        [&] { onFile->getAccessTimeMicros(); },
        [&] { onFile->getModifiedTimeMicros(); },
        [&] { onFile->getCreatedTimeMicros(); },
        [&] { onFile->setCreatedTimeMicros(0); },
        [&] { onFile->getAttributes(); },
        [&] { onFile->setAttributes(0); },
        [&] { onFile->getURI(); },
        [&] { onFile->getIconURI(true); },
    };
    // The index is printed on failure, as the lambdas have no names of their own.
    for (size_t i = 0; i < operations.size(); ++i) {
        EXPECT_EQ(NotImplemented, errorText<CMethodNotImplementedError>(operations[i])) << i;
    }
    // The refused calls, setters included, leave the cursor on its entry.
    EXPECT_EQ("a.xml", utf8(onFile->getName()));
}

// ---------------------------------------------------------------- back-end

TEST(FileSystemBackEnd, SupportsFileURIsOnly) {
    P<CFileSystem> fileSystem = newObj<CFileSystem>();
    std::string const folder = makeSampleFolder();
    P<IURI> file = fileURI(folder);
    // The same path under a scheme in capitals: schemes are compared without regard to case.
    P<CURI> upper = newObj<CURI>(String("FILE"), file->getPath(), String(""));
    P<CURI> web = newObj<CURI>(String("http://example.com/"));
    // With no scheme at all, a path is not taken for a local file.
    P<CURI> bare = newObj<CURI>(String(nil), String("some/folder"));
    EXPECT_TRUE(fileSystem->isURISupported(*file));
    EXPECT_TRUE(fileSystem->isURISupported(*upper));
    EXPECT_FALSE(fileSystem->isURISupported(*web));
    EXPECT_FALSE(fileSystem->isURISupported(*bare));

    // Listing must accept the capital scheme as well, not just the support check.
    P<IFileObjectCursor> cursor = fileSystem->createFolderContentsCursor(*upper, String(nil));
    EXPECT_EQ((std::vector<std::string>{".hidden", "a.xml", "b.txt", "sub/"}), walk(*cursor));
    // Whatever isURISupported() refuses must also be refused here, with an exception and not an
    // empty cursor.
    for (IURI* unsupported : {static_cast<IURI*>(web.get()), static_cast<IURI*>(bare.get())}) {
        EXPECT_EQ("This type URI is not supported.", errorText<CURITypeNotSupportedError>([&] {
                      fileSystem->createFolderContentsCursor(*unsupported, String(""));
                  }));
    }
}

TEST(FileSystemBackEnd, OtherOperationsAreNotImplemented) {
    P<CFileSystem> fs = newObj<CFileSystem>();
    P<IURI> file = fileURI(scratchFolder());
    // The arguments are placeholders, null listeners among them: each call is expected to throw
    // whatever it is given.
    std::vector<std::function<void()>> const operations = {
        [&] { fs->isVolumeID(String("x")); },
        [&] { fs->getVolumeFromURI(*file); },
        [&] { fs->getVolume(String("x")); },
        [&] { fs->getVolumeIDEnum(String("")); },
        [&] { fs->addVolumeListenerWeak(nullptr); },
        [&] { fs->addVolumeListenerStrong(nullptr); },
        [&] { fs->removeVolumeListener(nullptr); },
        [&] { fs->getAvailableSpaceInFolder(*file); },
        [&] { fs->getRootURIEnum(); },
        [&] { fs->getTraceFromRootEnum(*file); },
        [&] { fs->createVirtualFolderContentsCursor(*file); },
        [&] { fs->getFileObject(*file); },
        [&] { fs->getIconURI(*file, false); },
        [&] { fs->getShellFolderURI(0); },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        EXPECT_EQ(NotImplemented, errorText<CMethodNotImplementedError>(operations[i])) << i;
    }
}

TEST(FileSystemBackEnd, GlobalManagerListsFolders) {
    std::string const folder = makeSampleFolder();
    P<IFileSystemManager> manager = IFileSystemManager::getGlobalInstance();
    EXPECT_TRUE(manager->isURISupported(*fileURI(folder)));
    // Goes through the manager's interface alone, which shows that the global instance handles
    // file URIs and passes the filter on.
    P<IFileObjectCursor> cursor = manager->createFolderContentsCursor(*fileURI(folder), String("*.xml"));
    EXPECT_EQ(std::vector<std::string>{"a.xml"}, walk(*cursor));
}

} // namespace
