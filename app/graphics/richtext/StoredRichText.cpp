#include "graphics/richtext/StoredRichText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include <wx/richtext/richtextbuffer.h>

#include "graphics/render/SkinManager.h"
#include "graphics/richtext/RichTextXml.h"

namespace graphics {

namespace {

// Parts longer than this (texts with pictures) are not shared.
constexpr size_t MaxSharedPart = 16384;

// The parts of documents that texts share, each held once. Parts no text
// holds any more are dropped whenever the pool has doubled since it was last
// cleared of them.
class CSharedParts {
public:
    std::shared_ptr<std::string const> Get(std::string_view part) {
        if (part.size() > MaxSharedPart) return std::make_shared<std::string const>(part);
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_parts.find(part);
        if (found != m_parts.end()) return found->second;
        if (m_parts.size() >= m_dropAt) {
            for (auto it = m_parts.begin(); it != m_parts.end();) {
                if (it->second.use_count() == 1) it = m_parts.erase(it);
                else ++it;
            }
            m_dropAt = std::max<size_t>(1024, 2 * m_parts.size());
        }
        auto kept = std::make_shared<std::string const>(part);
        m_parts.emplace(std::string_view(*kept), kept);
        return kept;
    }

    size_t Count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t held = 0;
        for (auto const& part : m_parts)
            if (part.second.use_count() > 1) ++held;
        return held;
    }

private:
    std::mutex m_mutex;
    // Keyed by views of the strings they hold.
    std::unordered_map<std::string_view, std::shared_ptr<std::string const>> m_parts;
    size_t m_dropAt = 1024;
};

CSharedParts& Parts() {
    // Never destroyed: texts may outlive the program's static objects.
    static CSharedParts* const parts = new CSharedParts();
    return *parts;
}

// Where an element of that name starts ("<name " or "<name>") from `from`;
// npos for none.
size_t FindElement(std::string_view document, char const* name, size_t from) {
    size_t const length = std::strlen(name);
    for (size_t at = document.find(name, from); at != std::string_view::npos; at = document.find(name, at + 1)) {
        size_t const next = at + length;
        if (next < document.size() && (document[next] == ' ' || document[next] == '>')) return at;
    }
    return std::string_view::npos;
}

size_t CountTags(std::string_view document, char const* name) {
    size_t count = 0;
    for (size_t at = FindElement(document, name, 0); at != std::string_view::npos;
         at = FindElement(document, name, at + 1))
        ++count;
    return count;
}

// One paragraph, and no symbol or picture in it.
bool OfOneParagraph(std::string_view document) {
    return CountTags(document, "<paragraph") == 1 && CountTags(document, "<symbol") == 0 &&
           CountTags(document, "<image") == 0;
}

// The character of the UTF-8 sequence at `at` (moved past it); false where
// the bytes there are no sequence of a character: a byte that cannot start
// one, one cut short, one written longer than it need be, or a surrogate.
bool NextUtf8(std::string const& bytes, size_t& at, size_t end, unsigned long& code) {
    unsigned char const first = static_cast<unsigned char>(bytes[at]);
    // The sequence's length and the least character it may stand for.
    size_t length = 1;
    unsigned long least = 0;
    code = first;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        least = 0x80;
        code = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        least = 0x800;
        code = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        least = 0x10000;
        code = first & 0x07;
    } else if (first >= 0x80) {
        return false;
    }
    if (end - at < length) return false;
    for (size_t n = 1; n < length; ++n) {
        unsigned char const next = static_cast<unsigned char>(bytes[at + n]);
        if ((next & 0xC0) != 0x80) return false;
        code = code << 6 | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    at += length;
    return true;
}

// The text of a run's content as the writer writes it: quoted when a blank
// is at either edge, markup and every character above 127 as references.
// Another writer's document may hold characters above 127 as they are: the
// bytes are read as UTF-8. False where they are not UTF-8 or a reference is
// not one of those the writer writes; whatever else another writer's
// document holds may read otherwise, so what this gives is compared with the
// text read.
bool Unescape(std::string const& run, wxString& text) {
    text.clear();
    size_t begin = 0;
    size_t end = run.size();
    if (end >= 2 && run[0] == '"' && run[end - 1] == '"') {
        ++begin;
        --end;
    }
    text.reserve(end - begin);
    for (size_t i = begin; i < end;) {
        if (run[i] != '&') {
            unsigned long code = 0;
            if (!NextUtf8(run, i, end, code)) return false;
            text += wxUniChar(static_cast<wxUniChar::value_type>(code));
            continue;
        }
        size_t const semicolon = run.find(';', i);
        if (semicolon == std::string::npos || semicolon >= end) return false;
        std::string const entity = run.substr(i + 1, semicolon - i - 1);
        if (entity == "lt") text += '<';
        else if (entity == "gt") text += '>';
        else if (entity == "amp") text += '&';
        else if (entity == "quot") text += '"';
        else if (entity.size() > 1 && entity.size() <= 8 && entity[0] == '#' &&
                 entity.find_first_not_of("0123456789", 1) == std::string::npos) {
            unsigned long const code = std::strtoul(entity.c_str() + 1, nullptr, 10);
            if (code == 0 || code > 0x10FFFF) return false;
            text += wxUniChar(static_cast<wxUniChar::value_type>(code));
        } else {
            return false;
        }
        i = semicolon + 1;
    }
    return true;
}

} // namespace

CStoredRichText::CStoredRichText(wxRichTextBuffer const& buffer) {
    static thread_local std::string document;
    WriteRichTextXML(buffer, document);
    Keep(document, buffer);
    // A text with pictures does not keep its room.
    if (document.capacity() > (1u << 20)) std::string().swap(document);
}

CStoredRichText::CStoredRichText(std::string const& document, wxRichTextBuffer const& buffer) {
    Keep(document, buffer);
}

bool CStoredRichText::FindRun(std::string_view document, size_t& start, size_t& end) {
    if (!OfOneParagraph(document) || CountTags(document, "<text") != 1) return false;
    size_t const open = document.find('>', FindElement(document, "<text", 0));
    if (open == std::string_view::npos) return false;
    size_t const close = document.find("</text>", open);
    if (close == std::string_view::npos) return false;
    start = open + 1;
    end = close;
    return true;
}

bool CStoredRichText::IsPlainRun(std::string_view run, size_t most, size_t& characters) {
    characters = 0;
    size_t begin = 0;
    size_t end = run.size();
    bool const opens = end > 0 && run[0] == '"';
    bool const closes = end > 0 && run[end - 1] == '"';
    if (opens || closes) {
        // The writer's quotes around a text with a blank at an edge.
        if (!opens || !closes || end < 2) return false;
        ++begin;
        --end;
    }
    bool seen = false;
    for (size_t i = begin; i < end; ++i) {
        char const c = run[i];
        if (c < 0x20 || c > 0x7E || c == '<') return false;
        if (c == ']' && run.substr(i, 3) == "]]>") return false;
        if (c == '&') {
            size_t const semicolon = run.find(';', i);
            if (semicolon == std::string_view::npos || semicolon >= end) return false;
            std::string_view const entity = run.substr(i + 1, semicolon - i - 1);
            if (entity.size() > 1 && entity.size() <= 8 && entity[0] == '#' &&
                entity.find_first_not_of("0123456789", 1) == std::string_view::npos) {
                unsigned long const code = std::strtoul(std::string(entity.substr(1)).c_str(), nullptr, 10);
                // A quote's reference reads through the reader's marker.
                if (code < 0x20 || code == '"' || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
                    code == 0xFFFE || code == 0xFFFF)
                    return false;
                seen = true;
            } else if (entity == "lt" || entity == "gt" || entity == "amp") {
                seen = true;
            } else {
                return false;
            }
            i = semicolon;
        } else if (c != ' ') {
            seen = true;
        }
        if (++characters > most) return false;
    }
    // Blanks alone only within the writer's quotes.
    return characters > 0 && (seen || opens);
}

void CStoredRichText::Keep(std::string const& document, wxRichTextBuffer const& buffer) {
    size_t start = 0;
    size_t end = 0;
    if (FindRun(document, start, end)) {
        m_run.assign(document, start, end - start);
        // Kept so only when the run reads back as the text it holds.
        wxString text;
        if (Unescape(m_run, text) && text == buffer.GetText()) {
            m_head = Parts().Get(std::string_view(document).substr(0, start));
            m_tail = Parts().Get(std::string_view(document).substr(end));
        } else {
            m_run.clear();
        }
    } else if (OfOneParagraph(document) && CountTags(document, "<text") == 0 && buffer.GetText().empty()) {
        m_head = Parts().Get(document);
        m_tail = Parts().Get(std::string_view());
    }
    if (!m_head) m_head = Parts().Get(document);
    m_run.shrink_to_fit();
}

bool CStoredRichText::WithRun(std::string_view run, CStoredRichText& other) const {
    if (!m_head || !m_tail || m_tail->empty()) return false;
    other.m_head = m_head;
    other.m_tail = m_tail;
    other.m_run.assign(run);
    return true;
}

void CStoredRichText::Write(std::string& out) const {
    out.clear();
    if (!m_head) return;
    out.assign(*m_head);
    if (m_tail) {
        out += m_run;
        out += *m_tail;
    }
}

wxRichTextBuffer* CStoredRichText::MakeBuffer() const {
    if (!m_head) return nullptr;
    std::string document;
    Write(document);
    wxRichTextBuffer* buffer = CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr);
    LoadRichTextXML(*buffer, document.data(), document.size());
    buffer->Invalidate(wxRICHTEXT_ALL);
    return buffer;
}

wxString CStoredRichText::GetText() const {
    if (!m_head) return wxString();
    wxString text;
    // A run is kept only where it reads.
    if (m_tail) return Unescape(m_run, text) ? text : wxString();
    std::unique_ptr<wxRichTextBuffer> buffer(MakeBuffer());
    return buffer->GetText();
}

bool CStoredRichText::WithText(wxString const& text, CStoredRichText& other) const {
    // A document of no run keeps an empty tail.
    if (!m_head || !m_tail || m_tail->empty()) return false;
    std::string run;
    if (!AppendRichTextRun(run, text)) return false;
    other.m_head = m_head;
    other.m_tail = m_tail;
    other.m_run = std::move(run);
    return true;
}

size_t CStoredRichText::SharedPartCount() {
    return Parts().Count();
}

} // namespace graphics
