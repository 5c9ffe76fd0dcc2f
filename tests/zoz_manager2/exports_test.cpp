// The library's exports of the internet services: listed in its dynamic
// symbol table, and answering through the manager as services without
// settings do.
#include <dlfcn.h>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "chf/run_program.h"
#include "recorder.h"
#include "support/temp_folder.h"
#include "zoz_manager2/InetFunctions.h"
#include "zoz_manager2/ZozInetManager.h"

using zoz_manager2::CZozInetManager;
using zuvo::P;
using zuvo::String;

namespace {

using inettest::utf8;

// Answers the message boxes with OK and keeps their captions.
class CBoxes : public wxModalDialogHook {
public:
    // wxWidgets asks registered hooks before it shows a modal dialog. Registration lasts exactly
    // as long as the object, so a test keeps its CBoxes in scope for as long as boxes may come up.
    CBoxes() { Register(); }
    ~CBoxes() override { Unregister(); }
    std::vector<std::string> captions;

protected:
    int Enter(wxDialog* dialog) override {
        // wxID_NONE lets any other dialog come up as usual. Another value, such as the wxID_OK
        // below, becomes the result of ShowModal without the box being shown, so no test waits for
        // a click.
        if (!dynamic_cast<wxMessageDialogBase*>(dialog)) return wxID_NONE;
        captions.push_back(dialog->GetTitle().utf8_string());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

TEST(InetExports, DynamicSymbolTableListsThem) {
    if (!chftest::programOnPath("nm")) GTEST_SKIP() << "nm is missing";
    Dl_info info;
    // Finds the file that holds the function at run time, so the test needs no path to the
    // library; dladdr answers 0 when no loaded object holds the address.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qinet_Init), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    std::string const library = info.dli_fname;
    // Had the address resolved into the test program itself, nm would list the wrong file.
    ASSERT_NE(library.find("libzarezi_zivi2.so"), std::string::npos) << library;
    testsupport::CTempFolder const scratch("zoz-exports");
    chftest::ProgramResult const result = chftest::runProgram({"nm", "-D", "--defined-only", library}, scratch.path());
    ASSERT_EQ(result.status, 0) << result.err;
    // Plain names, as a host written in C finds them.
    for (char const* name :
         {"qinet_Init", "qinet_Shutdown", "qinet_Destroy", "qinet_SetOnCloseApplicationCallback", "qinet_SetOption",
          "qinet_FreeString", "qinet_FreeWideString", "qinet_SetProductID", "qinet_SetProductName",
          "qinet_SetProductEdition", "qinet_SetProductVersion", "qinet_SetProductLang", "qinet_SetFile",
          "qinet_SetUserFile", "qinet_SetProductFile", "qinet_SetBaseFolder", "qinet_StartAllChecks",
          "qinet_StartManualUpdateCheckFlags", "qinet_CanContactSupport", "qinet_GetProductDisplayVersion",
          "qinet_ChannelsGetCount", "qinet_ChannelsGetID", "qinet_ChannelsGetName", "qinet_ChannelsGetDescription",
          "qinet_ChannelsGetHint", "qinet_ChannelsGetEnabled", "qinet_ChannelsEnable", "qinet_ChannelsSettingsAllowed",
          "qinet_StartInfoChannelsConfig", "qinet_GetMenuItemsCount", "qinet_GetMenuItemsID",
          "qinet_GetMenuItemsText", "qinet_ProcessMenuItem", "qinet_MakeLinkTargetURL", "qinet_addParam",
          "qinet_OpenLinkTargetInBrowser", "qinet_StartManualUpdateCheck", "qinet_StartManualUpgradeCheck",
          "qinet_StartManualUpgradeCheckFlags", "qinet_GetProductRevision", "qinet_NewVersionAvailableURL",
          "qinet_StartInternal"}) {
        // " T " marks a defined global function. The blank before the name and the line end after
        // it make the match whole: without the line end, qinet_StartManualUpdateCheck would also
        // be found in qinet_StartManualUpdateCheckFlags.
        EXPECT_NE(result.out.find(std::string(" T ") + name + "\n"), std::string::npos) << name;
    }
    // The store functions with their parameter types in the name.
    for (char const* name : {"19qinet_SetValueStore", "23qinet_SetUserValueStore", "25qinet_SetSystemValueStore"}) {
        // The C++ name holds the length of the function's name (19 for qinet_SetValueStore) and
        // then its parameters: a pointer to zuvo::IValueStore and a reference to a const
        // zuvo::CURI. Changing either type changes the exported name, and programs linked against
        // the old one no longer find it.
        EXPECT_NE(result.out.find(std::string(" T _Z") + name + "PN4zuvo11IValueStoreERKNS_4CURIE\n"),
                  std::string::npos)
            << name;
    }
}

TEST(InetExports, ThroughTheManagerWithoutSettings) {
    // Sends the manager's calls to the library's real functions; set before the manager is made,
    // so that it has them from the start.
    zoz_manager2::setInetFunctions(zoz_manager2::libraryInetFunctions());
    CBoxes boxes;
    P<CZozInetManager> manager =
        zuvo::newObj<CZozInetManager>(nullptr, String("P"), String("5096"), String("2.0.0"), String(""),
                                      String("k"), String("de"), String("/opt/app"), String("/u"));
    // Without the services' skin the start-up check cannot start them: one
    // error box, and the program goes on.
    EXPECT_TRUE(manager->startAllChecks());
    // Compares the whole list, so a second box or another caption fails too.
    EXPECT_EQ(std::vector<std::string>{"Error"}, boxes.captions);
    // The manager answers true here, while the library's own function gives 3 for the same item in
    // the test below.
    EXPECT_TRUE(manager->processMenuItem(13));
    EXPECT_TRUE(manager->_doManualUpdateCheck(0));
    // No update channel: nothing to fetch, and the support may be contacted.
    bool mustEnd = true;
    // mustEnd starts as true, so finding false afterwards shows that the call wrote to it.
    EXPECT_TRUE(manager->canContactSupport(&mustEnd));
    EXPECT_FALSE(mustEnd);
    // The single byte e9 is taken as the character é and comes back as its two UTF-8 bytes, c3 a9.
    EXPECT_EQ(utf8(manager->getProductDisplayVersion(String("2.0.0 \xe9"))), "2.0.0 \xc3\xa9");
    EXPECT_EQ(manager->getSettingsMenuItemsCount(), 0);
    EXPECT_EQ(manager->getChannelsGetCount(), 0);
    // An unknown channel has an empty name and counts as not enabled.
    EXPECT_EQ(utf8(manager->getChannelsGetName("x")), "");
    EXPECT_FALSE(manager->getChannelEnabled("x"));
    // Only the middle of the address is compared, leaving the server and whatever follows the
    // language open. The empty edition keeps its key, as "edition=&".
    EXPECT_NE(utf8(manager->getTargetUri(zoz_manager2::WebTargetHomepage)->toString())
                  .find("/linktarget/?target=homepage&product=5096&version=2.0.0&edition=&lang=de&"),
              std::string::npos);
    // Called while boxes is still registered, so a message box on the way out would be answered as
    // well.
    manager->ShutDown();
}

TEST(InetExports, DirectlyWithoutSettings) {
    // The captions aren't checked here; the hook only keeps a message box from stopping the test.
    CBoxes boxes;
    EXPECT_EQ(qinet_Init(0), 1);
    // The plain functions answer with numbers of their own: 0 here, where the manager's
    // startAllChecks gives true.
    EXPECT_EQ(qinet_StartAllChecks(nullptr), 0);
    EXPECT_EQ(qinet_ProcessMenuItem(nullptr, 13), 3);
    EXPECT_EQ(qinet_CanContactSupport(nullptr), 8);
    EXPECT_EQ(qinet_StartManualUpdateCheckFlags(nullptr, 113), 0);
    EXPECT_EQ(qinet_GetProductRevision(), 0);
    EXPECT_EQ(qinet_StartInternal(L"Show CStatusWindow"), -1);
    EXPECT_EQ(qinet_GetMenuItemsCount(0), 0);
    EXPECT_EQ(qinet_ChannelsSettingsAllowed(L"x"), 0);
    // The caller owns the returned text and gives it back to the library: wide strings through
    // qinet_FreeWideString, narrow ones through qinet_FreeString.
    wchar_t* version = qinet_GetProductDisplayVersion(L"2.0.0");
    EXPECT_STREQ(version, L"2.0.0");
    qinet_FreeWideString(version);
    // A null version gives an empty string, not a null pointer, and that string has to be freed
    // like any other.
    wchar_t* empty = qinet_GetProductDisplayVersion(nullptr);
    EXPECT_STREQ(empty, L"");
    qinet_FreeWideString(empty);
    // Null parameters aren't dropped from the address: they stay as keys without a value,
    // "version=&edition=&lang=&".
    char* address = qinet_MakeLinkTargetURL(L"update", L"5096", nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(std::string(address).find("/linktarget/?target=update&product=5096&version=&edition=&lang=&"),
              std::string::npos);
    qinet_FreeString(address);
    // Both free functions must accept null, as free() does.
    qinet_FreeString(nullptr);
    qinet_FreeWideString(nullptr);
}

} // namespace
