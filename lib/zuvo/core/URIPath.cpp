// URI paths: segments, normalisation, path elements and resolution against a base.
#include <cwchar>

#include "zuvo/core/URI.h"

namespace zuvo {

// ---------------------------------------------------------------- path operations

IString__Pos CURI::findPathSegmentFrom(IString__Pos start, String const& text, wchar_t const* segment) {
    int segmentLength = static_cast<int>(std::wcslen(segment));
    int length = text->getLength();
    IString__Pos from = start;
    for (;;) {
        IString__Pos found = text->find(segment, from);
        int i = found.charIndex;
        if (i < 0) return String::PosNone;
        bool startsSegment = i == 0 || text->getCharAt(i - 1) == '/';
        bool endsSegment = i + segmentLength == length || text->getCharAtLax(i + segmentLength) == '/';
        if (startsSegment && endsSegment) return found;
        if (i >= length) return String::PosNone;
        from = text->posAdd(found, 1);
    }
}

void CURI::normalizePath(String& text) {
    // Single dots: "./" goes, and a "." at the end (the "/" before it stays).
    for (;;) {
        IString__Pos found = findPathSegmentFrom(String::PosStart, text, L".");
        if (found.charIndex < 0) break;
        int count = found.charIndex == text->getLength() - 1 ? 1 : 2;
        text = text->cloneReplaceSection(found.charIndex, count, L"");
    }
    // Double dots go with the segment before them; leading ones stay.
    int searchStart = 0;
    for (;;) {
        IString__Pos found = findPathSegmentFrom(text->indexToPos(searchStart), text, L"..");
        int f = found.charIndex;
        if (f < 0) break;
        if (f == searchStart || (f == searchStart + 1 && text->getCharAt(searchStart) == '/')) {
            searchStart = f + 2;
            continue;
        }
        int segmentStart = searchStart;
        if (f >= 2) {
            int slash = text->reverseFind(static_cast<unsigned int>('/'), f - 2);
            if (slash >= searchStart) segmentStart = slash + 1;
        }
        bool slashAfter = text->getCharAtLax(f + 2) == '/';
        text = text->cloneReplaceSection(segmentStart, f - segmentStart + (slashAfter ? 3 : 2), L"");
    }
}

String CURI::createAbsolutePath(String const& basePath, String const& relativePath) {
    if (basePath->isNull()) return relativePath;
    int slash = basePath->reverseFind(static_cast<unsigned int>('/'), -1);
    String result = slash >= 0 ? String(basePath->slice(0, slash + 1)) : String();
    result = appendText(result, relativePath);
    normalizePath(result);
    return result;
}

// ---------------------------------------------------------------- path elements

void CURI::extractEscapedPathElements() {
    escapedFilename = String(nil);
    escapedItemName = String(nil);
    escapedFileExtension = String(nil);
    escapedParentFolder = String(nil);
    if (escapedPath->isNull()) return;
    int length = escapedPath->getLength();
    if (!escapedPath->endsWith("/")) {
        int slash = escapedPath->reverseFind(static_cast<unsigned int>('/'), -1);
        escapedFilename = slash >= 0 ? String(escapedPath->slice(slash + 1, -1)) : escapedPath;
        escapedItemName = escapedFilename;
        int dot = escapedFilename->reverseFind(static_cast<unsigned int>('.'), -1);
        if (dot >= 0) escapedFileExtension = escapedFilename->slice(dot, -1);
        if (slash >= 0) escapedParentFolder = escapedPath->slice(0, slash + 1);
    } else if (length == 1) {
        escapedParentFolder = escapedPath;
    } else {
        int slash = escapedPath->reverseFind(static_cast<unsigned int>('/'), length - 2);
        if (slash < 0) return;
        escapedItemName = escapedPath->slice(slash + 1, length - 1);
        escapedParentFolder = escapedPath->slice(0, slash + 1);
    }
}

void CURI::unescapePathElements() {
    filename = unescape(escapedFilename, 0);
    itemName = unescape(escapedItemName, 0);
    fileExtension = unescape(escapedFileExtension, 0);
    parentFolder = unescape(escapedParentFolder, 0);
}

void CURI::extractPathElements() {
    extractEscapedPathElements();
    unescapePathElements();
}

void CURI::unescape() {
    schemeSpecificPart = unescape(escapedSchemeSpecificPart, 0);
    authority = unescape(escapedAuthority, 0);
    userInfo = unescape(escapedUserInfo, 0);
    path = unescape(escapedPath, 0);
    unescapePathElements();
    query = unescape(escapedQuery, 0);
    fragment = unescape(escapedFragment, 0);
}

// ---------------------------------------------------------------- resolution

void CURI::makeAbsolute(IURI const& base) {
    if (!relative) return;
    if (!hasScheme() && !hasAuthority() && !hasPath() && !hasQuery()) {
        // Only a fragment, or nothing: the base with this fragment.
        String keptEscapedFragment = escapedFragment;
        String keptFragment = fragment;
        assign(base);
        escapedFragment = keptEscapedFragment;
        fragment = keptFragment;
        escapedSchemeSpecificPart = joinSchemeSpecificPart();
        schemeSpecificPart = unescape(escapedSchemeSpecificPart, 0);
    } else {
        if (base.hasScheme()) scheme = base.getScheme();
        if (!hasAuthority()) {
            if (base.hasAuthority()) escapedAuthority = base.getEscapedAuthority();
            bool protectedPath = false;
            if (escapedPath->isNull() || !escapedPath->startsWith("/", 0)) {
                // Behind an authority the path begins with "/", or the text form
                // would run the host and the path together.
                String basePath = base.getEscapedPath();
                if (!escapedAuthority->isNull() && basePath->isEmpty()) basePath = String("/");
                escapedPath = createAbsolutePath(basePath, escapedPath);
                protectedPath = protectEscapedPath();
                extractEscapedPathElements();
            }
            escapedSchemeSpecificPart = joinSchemeSpecificPart();
            parseAuthority(escapedAuthority);
            unescape();
            if (protectedPath) normalizePath(path);
        }
    }
    if (!scheme->isNull()) relative = false;
}

CURI::CURI(IURI const& base, IURI const& reference) {
    assign(reference);
    makeAbsolute(base);
}

} // namespace zuvo
