// The tags the program itself puts on elements. Tags are written to files as
// element names, so each is an XML name.
#ifndef GRAPHICS_ELEMENTS_TAGS_H
#define GRAPHICS_ELEMENTS_TAGS_H

namespace graphics {

inline constexpr char sTag_Theme[] = "theme";
// Hit only where its painted pixel is not transparent.
inline constexpr char sTag_Transparent_Hit[] = "transparent-hit";
inline constexpr char sTag_Background[] = "background";
inline constexpr char sTag_Acquired[] = "acquired";
inline constexpr char sTag_AcquiredBackground[] = "acquired-background";
inline constexpr char sTag_Front[] = "front";
inline constexpr char sTag_Back[] = "back";
inline constexpr char sTag_FoldLeft[] = "fold-left";
inline constexpr char sTag_FoldRight[] = "fold-right";
inline constexpr char sTag_Spine[] = "spine";
inline constexpr char sTag_Body[] = "body";
inline constexpr char sTag_FromCovers[] = "from-covers";
inline constexpr char sTag_AutoRescale[] = "auto-rescale";

} // namespace graphics

#endif
