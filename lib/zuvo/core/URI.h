// URIs: the interface IURI and its implementation CURI.
#ifndef ZUVO_URI_H
#define ZUVO_URI_H

#include "zuvo/core/String.h"

namespace zuvo {

// A URI, every part kept escaped (as the URI text carries it) and unescaped. A
// null String stands for an absent part, the empty String for a present, empty
// one. toString() gives the URI's text.
//
// CURI implements every operation. Those that a minimal implementation need not
// offer have bodies that throw CMethodNotImplementedError.
class ZUVO_API IURI : public virtual IBase {
public:
    // No scheme, user info, host, port, query or fragment, and no path or an empty one.
    virtual bool isEmpty() const = 0;
    // No scheme.
    virtual bool isRelative() const;
    // False for an opaque URI: a scheme followed by text that does not begin with "/".
    virtual bool isHierarchical() const;
    // The path ends with "/".
    virtual bool isFolder() const;
    // Whether the scheme equals the given one, without regard to case.
    virtual bool hasScheme(String const& scheme) const = 0;
    virtual bool hasScheme() const = 0;
    virtual String getScheme() const;
    // Everything after the scheme's ":", query and fragment included.
    virtual String getSchemeSpecificPart() const;
    virtual String getEscapedSchemeSpecificPart() const;
    virtual bool hasAuthority() const;
    virtual String getAuthority() const;
    virtual String getEscapedAuthority() const;
    virtual bool hasUserInfo() const;
    virtual String getUserInfo() const;
    virtual String getEscapedUserInfo() const;
    virtual bool hasHost() const = 0;
    virtual String getHost() const = 0;
    virtual bool hasPort() const;
    virtual String getPort() const;
    // -1 without a port.
    virtual int getPortNumber() const;
    virtual bool hasPath() const = 0;
    // The unescaped path, without "." and ".." segments.
    virtual String getPath() const = 0;
    // The path as written.
    virtual String getEscapedPath() const;
    // The last path element of a path that does not end with "/".
    virtual bool hasFilename() const;
    virtual String getFilename() const;
    virtual String getEscapedFilename() const;
    // The name of the last path element, of a file or of a folder.
    virtual bool hasItemName() const;
    virtual String getItemName() const;
    virtual String getEscapedItemName() const;
    // The file name from its last "." on.
    virtual bool hasFileExtension() const;
    // Compared without regard to case; the empty text matches a URI without extension.
    virtual bool hasFileExtension(String const& extension) const;
    virtual String getFileExtension() const;
    virtual String getEscapedFileExtension() const;
    // The path up to and including the "/" before the last element.
    virtual bool hasParentFolder() const;
    virtual String getParentFolder() const;
    virtual String getEscapedParentFolder() const;
    // A new URI of the parent folder, or null.
    virtual PT<IURI> getParentFolderURI() const;
    virtual bool hasQuery() const;
    virtual String getQuery() const;
    virtual String getEscapedQuery() const;
    // The unescaped value of the first "name=value" of the query, the name
    // compared without regard to case; null when there is none.
    virtual String getQueryParam(String const& name) const;
    virtual bool hasFragment() const;
    virtual String getFragment() const;
    virtual String getEscapedFragment() const;
    // Resolves this URI, when it is relative, against the base.
    virtual void makeAbsolute(IURI const& base);
    // A new URI equal to this one.
    virtual PT<IURI> clone() const = 0;
    // The text with every character beyond ASCII escaped as UTF-8.
    virtual String toASCIIString() const;
};

// The URI value. Parsed or composed once, at construction; afterwards it changes
// only by assignment and makeAbsolute. The parser follows the generic syntax
// (scheme ":" "//" authority path "?" query "#" fragment), knows no scheme and
// rejects only a port that is not a decimal number (CParseError).
class ZUVO_API CURI : public CObject, public virtual IURI {
public:
    // The empty URI.
    CURI();
    // Parses the text after decoding the escapes of characters beyond ASCII.
    explicit CURI(String const& text);
    // Composes a URI from unescaped parts; a null part is absent.
    CURI(String const& scheme, String const& path, String const& host = nil, String const& port = nil,
         String const& userInfo = nil, String const& query = nil, String const& fragment = nil);
    CURI(CURI const& other);
    CURI(IURI const& other);
    // The reference resolved against the base.
    CURI(IURI const& base, IURI const& reference);
    ~CURI() override;

    CURI& operator=(CURI const& other);
    CURI& operator=(IURI const& other);
    // Copies every part of the other URI through its getters.
    void assign(IURI const& other);

    String toStringImpl() const override;

    bool isEmpty() const override;
    bool isRelative() const override;
    bool isHierarchical() const override;
    bool isFolder() const override;
    bool hasScheme(String const& scheme) const override;
    bool hasScheme() const override;
    String getScheme() const override;
    String getSchemeSpecificPart() const override;
    String getEscapedSchemeSpecificPart() const override;
    bool hasAuthority() const override;
    String getAuthority() const override;
    String getEscapedAuthority() const override;
    bool hasUserInfo() const override;
    String getUserInfo() const override;
    String getEscapedUserInfo() const override;
    bool hasHost() const override;
    String getHost() const override;
    bool hasPort() const override;
    String getPort() const override;
    int getPortNumber() const override;
    bool hasPath() const override;
    String getPath() const override;
    String getEscapedPath() const override;
    bool hasFilename() const override;
    String getFilename() const override;
    String getEscapedFilename() const override;
    bool hasItemName() const override;
    String getItemName() const override;
    String getEscapedItemName() const override;
    bool hasFileExtension() const override;
    bool hasFileExtension(String const& extension) const override;
    String getFileExtension() const override;
    String getEscapedFileExtension() const override;
    bool hasParentFolder() const override;
    String getParentFolder() const override;
    String getEscapedParentFolder() const override;
    PT<IURI> getParentFolderURI() const override;
    bool hasQuery() const override;
    String getQuery() const override;
    String getEscapedQuery() const override;
    String getQueryParam(String const& name) const override;
    bool hasFragment() const override;
    String getFragment() const override;
    String getEscapedFragment() const override;
    void makeAbsolute(IURI const& base) override;
    PT<IURI> clone() const override;
    String toASCIIString() const override;

    // ------------------------------------------------------------ escaping
    // In the escaped form only ASCII characters are ever escaped; characters
    // beyond ASCII stay raw. Escapes are written in lower-case hex and read in
    // either case. A set of extra allowed characters is a zero-terminated wide
    // array, or null for none.

    // Digits, letters, "-_.!~*'()" and every code point above 127.
    static bool isUnreservedChar(unsigned int c);
    // ";/?:@&=+$,".
    static bool isReservedChar(unsigned int c);
    // In the extra set (the character 0 is in every set, an empty one too), or unreserved.
    static bool isAllowedChar(unsigned int c, wchar_t const* extra);
    // Writes "%", two hex digits of the value's low byte and a 0 into buffer[4].
    static void writeEscapeSequence(char* buffer, int value);
    // The escapes of the code point's UTF-8 bytes; empty above U+10FFFF.
    static String escapeChar(unsigned int c);
    // Escapes every ASCII character that is not allowed.
    static String escape(String const& text, wchar_t const* extra);
    // Escapes everything but the unreserved characters.
    static String escapeQueryParam(String const& text);
    // Escapes every character above 127 as UTF-8; drops one above U+10FFFF.
    static String escapeUnicodeCharsOnly(String const& text);
    // The byte of the escape at pos, or -1.
    static int decodeEscapeSequence(String const& text, IString__Pos pos);
    // The character that the escape at pos, or the run of escapes of one UTF-8
    // sequence, stands for, or -1; consumed receives the characters covered. A
    // byte that begins no valid sequence is read as Latin-1.
    static int decodeEscapeSequenceWithUTF8Translation(String const& text, IString__Pos pos, int& consumed);
    // Decodes every escape that stands for a character of at least the minimum;
    // a decoded character is not examined again. "%00" is never decoded.
    static String unescape(String const& text, int minimum);
    static String unescape(String const& text);
    static String unescapeUnicodeCharsOnly(String const& text);

    // ------------------------------------------------------------ paths

    // The first place at or after start where the segment stands as a whole path
    // segment, or PosNone.
    static IString__Pos findPathSegmentFrom(IString__Pos start, String const& path, wchar_t const* segment);
    // Removes "." segments and ".." segments with the segment before them;
    // leading ".." segments stay. Decodes nothing.
    static void normalizePath(String& path);
    // The relative path merged with the folder of the base path, normalised; a
    // null base path gives the relative path unchanged.
    static String createAbsolutePath(String const& basePath, String const& relativePath);

    // The value of the first "name=value" of the query, unescaped, the name
    // compared without regard to case; null when there is none.
    static String getQueryParam(String const& query, String const& name);

protected:
    // Fill the fields of a URI whose fields are still null.
    void parse(String const& text);
    void parseSchemeSpecificPart(String const& escapedSchemeSpecificPart);
    void parseAuthority(String const& escapedAuthority);

    // The file name, item name, extension and parent folder of the escaped path.
    void extractEscapedPathElements();
    void unescapePathElements();
    void extractPathElements();
    // Recomputes the unescaped fields from the escaped ones (not host and port).
    void unescape();
    // The escaped scheme-specific part from the escaped authority, path, query
    // and fragment.
    String joinSchemeSpecificPart() const;
    // Keeps the text form readable as the same parts: without an authority a
    // path that begins with "//" gets "/." in front (it would read as an
    // authority), and without a scheme either, the colons of the first segment
    // are escaped (it would read as a scheme). True when "/." was put in front.
    bool protectEscapedPath();
    // The text followed by the piece (a null piece adds nothing). A Latin-1 or
    // code-page text becomes UTF-8 first when the piece is in another encoding,
    // so that no character turns into "?".
    static String appendText(String const& text, String const& piece);

    // Every String starts null (absent), the port number -1.
    String scheme{nil};
    String escapedSchemeSpecificPart{nil};
    String schemeSpecificPart{nil};
    String escapedAuthority{nil};
    String authority{nil};
    String escapedUserInfo{nil};
    String userInfo{nil};
    String host{nil};
    String port{nil};
    int portNumber = -1;
    String escapedPath{nil};
    String path{nil};
    String escapedFilename{nil};
    String filename{nil};
    String escapedItemName{nil};
    String itemName{nil};
    String escapedFileExtension{nil};
    String fileExtension{nil};
    String escapedParentFolder{nil};
    String parentFolder{nil};
    String escapedQuery{nil};
    String query{nil};
    String escapedFragment{nil};
    String fragment{nil};
    bool relative = true;
    bool hierarchical = true;
};

} // namespace zuvo

#endif
