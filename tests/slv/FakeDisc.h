// A disc without items for tests of the drive choice and disc import: its
// kind and title are the test's, every other text is empty.
#ifndef TESTS_SLV_FAKEDISC_H
#define TESTS_SLV_FAKEDISC_H

#include <utility>

#include <wx/string.h>

#include "freedb/FreeDBDiscInfo.h"
#include "slv/DiscAccess.h"
#include "zuvo/core/Object.h"

namespace slvtest {

class CPlainDisc : public zuvo::CObject, public virtual slv::IDisc {
public:
    CPlainDisc(bool audio, wxString title) : m_audio(audio), m_title(std::move(title)) {}
    bool IsAudio() override { return m_audio; }
    bool IsVideo() override { return false; }
    bool IsData() override { return !m_audio; }
    bool IsMP3() override { return false; }
    int GetItemCount() override { return 0; }
    zuvo::P<slv::IDiscItem> GetItem(int) override { return zuvo::P<slv::IDiscItem>(); }
    void LoadItems() override {}
    bool HasCDText() override { return false; }
    zuvo::P<freedb::CFreeDBDiscInfo> GetFreeDBDiscInfo() override { return zuvo::P<freedb::CFreeDBDiscInfo>(); }
    wxString GetTitle() override { return m_title; }
    void SetTitle(wxString const&) override {}
    wxString GetPerformer() override { return wxString(); }
    void SetPerformer(wxString const&) override {}
    wxString GetSongwriter() override { return wxString(); }
    void SetSongwriter(wxString const&) override {}
    wxString GetComposer() override { return wxString(); }
    void SetComposer(wxString const&) override {}
    wxString GetArranger() override { return wxString(); }
    void SetArranger(wxString const&) override {}
    wxString GetMessage() override { return wxString(); }
    void SetMessage(wxString const&) override {}

private:
    bool m_audio;
    wxString m_title;
};

} // namespace slvtest

#endif
