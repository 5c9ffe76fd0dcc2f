/*
 * Turns the bytes that entries take in a zip file into limits on what reading them may build, each
 * a rate applied to those bytes and held under a ceiling.
 */
#include "graphics/storage/ZipBudget.h"

#include <algorithm>

#include <wx/filename.h>
#include <wx/zipstrm.h>

namespace graphics {

namespace {

zuvo::SXmlLimits XmlLimitsAtRates(unsigned long long xmlEntryBytes, unsigned long long unpackPerByte,
                                  unsigned long long bytesPerNode) {
    // Cut to the ceiling before multiplying, so that a huge count cannot wrap the product. At 8
    // and 2, 1,000,000 bytes give 8,000,000 bytes of text and 500,000 nodes.
    unsigned long long const bytes = std::min<unsigned long long>(xmlEntryBytes, XmlUnpackCeiling);
    zuvo::SXmlLimits limits = zuvo::DefaultXmlLimits;
    limits.maxBytes = std::min(XmlUnpackCeiling, std::max(XmlUnpackFloor, static_cast<size_t>(bytes * unpackPerByte)));
    limits.maxNodes = std::min(XmlNodesCeiling, std::max(XmlNodesFloor, static_cast<size_t>(bytes / bytesPerNode)));
    return limits;
}

} // namespace

zuvo::SXmlLimits XmlBudgetOfFile(unsigned long long xmlEntryBytes) {
    return XmlLimitsAtRates(xmlEntryBytes, XmlUnpackPerByte, XmlEntryBytesPerNode);
}

zuvo::SXmlLimits XmlHeldBudgetOfFile(unsigned long long xmlEntryBytes) {
    return XmlLimitsAtRates(xmlEntryBytes, XmlHeldUnpackPerByte, XmlHeldEntryBytesPerNode);
}

size_t TextObjectsOfFile(unsigned long long textEntryBytes, size_t floor) {
    // The floor is added to, not a minimum: 6,400 bytes buy 100 objects on top of it.
    unsigned long long const objects = floor + textEntryBytes / TextBytesPerObject;
    return static_cast<size_t>(std::min<unsigned long long>(TextObjectsCeiling, objects));
}

unsigned long long EntryBytesInFile(wxZipEntry const& entry) {
    wxFileOffset const size = entry.GetCompressedSize();
    // An unknown size is negative and counts as 0, so it buys nothing.
    return size > 0 ? static_cast<unsigned long long>(size) : 0;
}

} // namespace graphics
