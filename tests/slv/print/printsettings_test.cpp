// The print settings a session keeps: what the user confirmed in GTK's
// print dialog presets the next print's data, the page setup aside.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/cmndata.h>
#include <wx/gtk/print.h>

#include "slv/print/PlatformPrint.h"

namespace {

// Reads one entry of the GTK settings that the print data turns into. ConvertToNative first writes
// the wx fields (printer, copies, paper, orientation) into the native object, so the result is
// what a dialog opened with this data would see, not what was last stored there.
std::string SettingOf(wxPrintData& data, char const* key) {
    data.ConvertToNative();
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    // The cast gives null when wx prints through something other than GTK. The text returned then
    // equals no expected value, so the calling check fails with a readable reason instead of
    // dereferencing null.
    if (native == nullptr) return "<no GTK printing>";
    char const* value = gtk_print_settings_get(native->GetPrintConfig(), key);
    // GTK returns null for a key that is not set, and a std::string must not be built from null.
    // An absent key and an empty value therefore both read as "".
    return value != nullptr ? value : "";
}

} // namespace

// Landscape, A3 and no colour are chosen here against portrait, Letter and colour in the data
// below, so each check tells which side won.
TEST(PrintSettings, PresetTakesTheChoiceAndKeepsTheDatasPageSetup) {
    GtkPrintSettings* chosen = gtk_print_settings_new();
    gtk_print_settings_set_printer(chosen, "Print to File");
    gtk_print_settings_set(chosen, GTK_PRINT_SETTINGS_OUTPUT_URI, "file:///tmp/chosen.ps");
    gtk_print_settings_set(chosen, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "ps");
    gtk_print_settings_set_n_copies(chosen, 3);
    gtk_print_settings_set_orientation(chosen, GTK_PAGE_ORIENTATION_LANDSCAPE);
    GtkPaperSize* a3 = gtk_paper_size_new(GTK_PAPER_NAME_A3);
    gtk_print_settings_set_paper_size(chosen, a3);
    // The settings store the paper as strings of their own, so the size can be freed at once.
    gtk_paper_size_free(a3);
    gtk_print_settings_set_use_color(chosen, FALSE);

    slv::platformprint::CPrintSettings kept;
    EXPECT_TRUE(kept.IsEmpty());
    kept.Keep(chosen);
    // A copy: what happens to GTK's object later changes nothing.
    gtk_print_settings_set_n_copies(chosen, 7);
    g_object_unref(chosen);
    ASSERT_FALSE(kept.IsEmpty());

    wxPrintData data;
    data.SetPaperId(wxPAPER_LETTER);
    data.SetOrientation(wxPORTRAIT);
    data.SetColour(true);
    // Runs after the data has its own paper, orientation and colour; otherwise the setters would
    // hide a preset that overwrites them.
    kept.Preset(data);
    EXPECT_EQ(data.GetPrinterName(), "Print to File");
    EXPECT_EQ(data.GetNoCopies(), 3);
    EXPECT_EQ(data.GetPaperId(), wxPAPER_LETTER);
    EXPECT_EQ(data.GetOrientation(), wxPORTRAIT);
    EXPECT_TRUE(data.GetColour());
    // What GTK's dialog will be given.
    EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_OUTPUT_URI), "file:///tmp/chosen.ps");
    EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT), "ps");
    EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_PRINTER), "Print to File");
    EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_N_COPIES), "3");
    // GTK names paper by its standard name, so wxPAPER_LETTER reads back as "na_letter".
    EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_PAPER_FORMAT), "na_letter");
    EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_ORIENTATION), "portrait");

    // Assigned settings are a copy too; empty ones preset nothing.
    slv::platformprint::CPrintSettings copy;
    copy.Assign(kept);
    wxPrintData again;
    copy.Preset(again);
    EXPECT_EQ(again.GetPrinterName(), "Print to File");
    slv::platformprint::CPrintSettings none;
    wxPrintData untouched;
    // With nothing kept, the data stays as constructed: no printer name and one copy.
    none.Preset(untouched);
    EXPECT_EQ(untouched.GetPrinterName(), "");
    EXPECT_EQ(untouched.GetNoCopies(), 1);
}

// A dialog that only chooses a printer starts from the kept printer and its
// options, but offers a file of GTK's file printer that does not exist: none
// is written, and GTK would ask whether to replace the last print's.
TEST(PrintSettings, PresetWithoutTheOutputFileKeepsThePrinterAndOffersNoFileThatExists) {
    std::string const last = (std::filesystem::temp_directory_path() / "last-print.ps").string();
    // The temporary stream closes at the end of this statement, so the file is on disk before any
    // preset looks for it.
    std::ofstream(last) << "%!PS\n";
    std::string const lastUri = "file://" + last;
    GtkPrintSettings* chosen = gtk_print_settings_new();
    gtk_print_settings_set_printer(chosen, "Print to File");
    gtk_print_settings_set(chosen, GTK_PRINT_SETTINGS_OUTPUT_URI, lastUri.c_str());
    gtk_print_settings_set(chosen, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "ps");
    // Folder and base name describe the output file apart from its URI, so a preset without the
    // file has to leave out all three.
    gtk_print_settings_set(chosen, GTK_PRINT_SETTINGS_OUTPUT_DIR, "file:///tmp");
    gtk_print_settings_set(chosen, GTK_PRINT_SETTINGS_OUTPUT_BASENAME, "last-print");
    gtk_print_settings_set(chosen, GTK_PRINT_SETTINGS_QUALITY, "high");
    gtk_print_settings_set_n_copies(chosen, 2);
    slv::platformprint::CPrintSettings kept;
    kept.Keep(chosen);
    g_object_unref(chosen);

    // Both passes preset fresh data from the same kept settings; printer, copies, quality and file
    // format must come through either way.
    for (auto output : {slv::platformprint::CPrintSettings::WithOutputFile,
                        slv::platformprint::CPrintSettings::WithoutOutputFile}) {
        bool const withFile = output == slv::platformprint::CPrintSettings::WithOutputFile;
        wxPrintData data;
        kept.Preset(data, output);
        EXPECT_EQ(data.GetPrinterName(), "Print to File");
        EXPECT_EQ(data.GetNoCopies(), 2);
        EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_QUALITY), "high");
        EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT), "ps");
        std::string const uri = SettingOf(data, GTK_PRINT_SETTINGS_OUTPUT_URI);
        if (withFile) {
            EXPECT_EQ(uri, lastUri);
            EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_OUTPUT_DIR), "file:///tmp");
            EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_OUTPUT_BASENAME), "last-print");
            continue;
        }
        // Asserted, not just expected: a URI with this prefix has at least eight characters, so
        // the substr calls below stay in range.
        ASSERT_EQ(uri.rfind("file:///", 0), 0u) << uri;
        EXPECT_NE(uri, lastUri);
        EXPECT_EQ(uri.substr(uri.size() - 3), ".ps");
        EXPECT_FALSE(std::filesystem::exists(uri.substr(7))) << uri;
        EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_OUTPUT_DIR), "");
        EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_OUTPUT_BASENAME), "");
    }
    // Removed only after the loop, because the second pass needs the last print's file to exist.
    std::filesystem::remove(last);
}

// A printer chosen alone replaces the kept printer and its options, not the
// kept output file.
TEST(PrintSettings, AssignButOutputFileKeepsTheLastFile) {
    GtkPrintSettings* printed = gtk_print_settings_new();
    gtk_print_settings_set_printer(printed, "Print to File");
    gtk_print_settings_set(printed, GTK_PRINT_SETTINGS_OUTPUT_URI, "file:///tmp/last.pdf");
    gtk_print_settings_set(printed, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    GtkPrintSettings* choice = gtk_print_settings_new();
    gtk_print_settings_set_printer(choice, "Office");
    gtk_print_settings_set(choice, GTK_PRINT_SETTINGS_OUTPUT_URI, "file:///tmp/unused.ps");
    gtk_print_settings_set(choice, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "ps");
    // Only the new choice has a base name, so finding it after the assignment would mean that part
    // of its output file came along.
    gtk_print_settings_set(choice, GTK_PRINT_SETTINGS_OUTPUT_BASENAME, "unused");
    slv::platformprint::CPrintSettings kept, chosen;
    kept.Keep(printed);
    chosen.Keep(choice);
    g_object_unref(printed);
    g_object_unref(choice);

    kept.AssignButOutputFile(chosen);
    wxPrintData data;
    kept.Preset(data);
    EXPECT_EQ(data.GetPrinterName(), "Office");
    EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_OUTPUT_URI), "file:///tmp/last.pdf");
    // The format belongs to the output file: "pdf" stays with last.pdf although the new choice
    // said "ps".
    EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT), "pdf");
    EXPECT_EQ(SettingOf(data, GTK_PRINT_SETTINGS_OUTPUT_BASENAME), "");
}
