// The header of a skin package folder, read from its "skin.xml".
#ifndef ZUVO_GUI_SKIN_SKINPACKAGEINFO_H
#define ZUVO_GUI_SKIN_SKINPACKAGEINFO_H

#include "zuvo/core/URI.h"
#include "zuvo/gui/skin/SkinPackageBase.h"

class TiXmlDocument;

namespace zuvo {
namespace gui {
namespace skin {

class ISkinPackage;

class ZUVO_API ISkinPackageInfo : public virtual IBase {
public:
    // The package folder (null before init).
    virtual PT<IURI> getSourceURI() const = 0;
    virtual String getName() const = 0;
    virtual String getCopyright() const = 0;
    virtual String getVersion() const = 0;
    virtual String getAuthor() const = 0;
    virtual String getWebsite() const = 0;
    // Null when the header names no image.
    virtual PT<IURI> getImageURI() const = 0;
    // A new package read from the folder.
    virtual PT<ISkinPackage> loadPackage() const = 0;
};

// Attributes the header lacks are null strings; the empty string is a value.
class ZUVO_API CSkinPackageInfo : public CSkinPackageBase, public virtual ISkinPackageInfo {
public:
    CSkinPackageInfo();
    ~CSkinPackageInfo() override;

    PT<IURI> getSourceURI() const override;
    String getName() const override;
    String getCopyright() const override;
    String getVersion() const override;
    String getAuthor() const override;
    String getWebsite() const override;
    PT<IURI> getImageURI() const override;
    PT<ISkinPackage> loadPackage() const override;

    // Reads the header of "skin.xml" in the folder; throws on failure.
    void init(IURI const& folder);
    // Parses the description's text and reads its header.
    void parseXMLData(String const& text);
    void parseXMLDocument(TiXmlDocument* document);

private:
    P<IURI> m_pSourceURI;
    String m_sName;
    String m_sCopyright;
    String m_sVersion;
    String m_sAuthor;
    String m_sWebsite;
    P<IURI> m_pImageURI;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
