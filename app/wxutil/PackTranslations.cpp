#include "wxutil/PackTranslations.h"

#include <algorithm>
#include <cstdint>

#include <wx/log.h>
#include <wx/translation.h>

namespace wxutil {

char const* const PackCatalogDomain = "ziriredo-packs";

namespace {

void putUInt32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string utf8(wxString const& text) {
    wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// Hands out the pack catalogue for its domain (for any language) and asks the
// files for every other domain.
class CPackTranslationsLoader : public wxFileTranslationsLoader {
public:
    explicit CPackTranslationsLoader(std::string catalog) : m_catalog(std::move(catalog)) {}

    wxMsgCatalog* LoadCatalog(wxString const& domain, wxString const& lang) override {
        if (domain == PackCatalogDomain) {
            return wxMsgCatalog::CreateFromData(
                wxScopedCharBuffer::CreateNonOwned(m_catalog.data(), m_catalog.size()), domain);
        }
        return wxFileTranslationsLoader::LoadCatalog(domain, lang);
    }

    wxArrayString GetAvailableTranslations(wxString const& domain) const override {
        if (domain == PackCatalogDomain) return wxArrayString();
        return wxFileTranslationsLoader::GetAvailableTranslations(domain);
    }

private:
    std::string m_catalog;
};

} // namespace

std::string makeMessageCatalog(std::vector<std::pair<wxString, wxString>> const& messages) {
    std::vector<std::pair<std::string, std::string>> entries;
    entries.emplace_back("", "Content-Type: text/plain; charset=UTF-8\n");
    for (auto const& message : messages) {
        std::string original = utf8(message.first);
        std::string translation = utf8(message.second);
        if (original.empty() || original.find('\0') != std::string::npos ||
            translation.find('\0') != std::string::npos) {
            continue;
        }
        entries.emplace_back(std::move(original), std::move(translation));
    }
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](auto const& a, auto const& b) { return a.first == b.first; }),
                  entries.end());

    // Header, the two tables of (length, offset), then the strings, each
    // followed by a zero byte.
    uint32_t const count = static_cast<uint32_t>(entries.size());
    uint32_t const originals = 28;
    uint32_t const translations = originals + 8 * count;
    uint32_t offset = translations + 8 * count;
    std::string header;
    putUInt32(header, 0x950412de);
    putUInt32(header, 0);
    putUInt32(header, count);
    putUInt32(header, originals);
    putUInt32(header, translations);
    putUInt32(header, 0);
    putUInt32(header, offset);
    std::string tables;
    std::string strings;
    for (auto const& entry : entries) {
        putUInt32(tables, static_cast<uint32_t>(entry.first.size()));
        putUInt32(tables, offset + static_cast<uint32_t>(strings.size()));
        strings += entry.first;
        strings += '\0';
    }
    for (auto const& entry : entries) {
        putUInt32(tables, static_cast<uint32_t>(entry.second.size()));
        putUInt32(tables, offset + static_cast<uint32_t>(strings.size()));
        strings += entry.second;
        strings += '\0';
    }
    return header + tables + strings;
}

void installPackTranslations(wxString const& wxLanguage, std::vector<std::pair<wxString, wxString>> const& messages) {
    wxLogNull quiet;
    wxTranslations* translations = new wxTranslations;
    translations->SetLoader(new CPackTranslationsLoader(makeMessageCatalog(messages)));
    // The pack catalogue serves every language; a name is needed only so that
    // it is asked for.
    translations->SetLanguage(wxLanguage.empty() ? wxString("en_US") : wxLanguage);
    if (!wxLanguage.empty()) translations->AddStdCatalog();
    // Added last, searched first.
    translations->AddCatalog(PackCatalogDomain);
    wxTranslations::Set(translations);
}

} // namespace wxutil
