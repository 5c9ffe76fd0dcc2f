// The tables of virtual functions are interfaces of their own: other builds
// (a host application, the disc layer) call through them by position.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "slv/ContentProvider.h"
#include "slv/DiscAccess.h"

namespace {

// The entry of a virtual function in its class's table, from the pointer to
// member (its address part holds 1 + the entry's byte offset).
template <class F> int Slot(F function) {
    // Holds for the layout with two pointer-sized words, an address part and an adjustment of the
    // object pointer. A platform with another layout stops here at compile time instead of giving
    // wrong slots.
    static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t), "a pointer to member function");
    std::ptrdiff_t parts[2];
    // A pointer to member cannot be cast to an integer, so its bytes are copied out.
    std::memcpy(parts, &function, sizeof(parts));
    // A clear low bit means the plain address of a non-virtual function. The -1 matches no
    // expected slot, so a function that stops being virtual fails its check.
    if ((parts[0] & 1) == 0) return -1;
    // With pointers of 8 bytes, a stored 41 is byte offset 40 and so entry 5.
    return static_cast<int>((parts[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

TEST(InterfaceTables, HostContentProvider) {
    using slv::IContentProvider;
    // The entries from 2 to 12 follow each other without a gap, and Reserved has to keep its place
    // among them. Without it GetItemTitle would move from 8 to 7, and a caller going by position
    // would reach the wrong function.
    EXPECT_EQ(2, Slot(&IContentProvider::GetContentType));
    EXPECT_EQ(3, Slot(&IContentProvider::GetName));
    EXPECT_EQ(4, Slot(&IContentProvider::GetTitle));
    EXPECT_EQ(5, Slot(&IContentProvider::GetSubtitle));
    EXPECT_EQ(6, Slot(&IContentProvider::GetItemCount));
    EXPECT_EQ(7, Slot(&IContentProvider::Reserved));
    EXPECT_EQ(8, Slot(&IContentProvider::GetItemTitle));
    EXPECT_EQ(9, Slot(&IContentProvider::GetItemFileName));
    EXPECT_EQ(10, Slot(&IContentProvider::GetItemDisplayFileName));
    EXPECT_EQ(11, Slot(&IContentProvider::GetItemDuration));
    EXPECT_EQ(12, Slot(&IContentProvider::GetItemSize));
    // The object is nothing but its table pointer: a data member or a second base with a table of
    // its own would make it larger.
    EXPECT_EQ(sizeof(void*), sizeof(IContentProvider));
}

// The framework's root takes the first six entries.
TEST(InterfaceTables, DiscAccess) {
    EXPECT_EQ(5, Slot(&zuvo::IBase::toString));
    EXPECT_EQ(6, Slot(&slv::IDiscAccess::GetDriveCount));
    EXPECT_EQ(7, Slot(&slv::IDiscAccess::GetDrive));
    EXPECT_EQ(8, Slot(&slv::IDiscAccess::GetDriveByPath));
    EXPECT_EQ(9, Slot(&slv::IDiscAccess::Reset));
    // Counting starts at 6 again, because each interface has its own table that continues the
    // root's entries.
    EXPECT_EQ(6, Slot(&slv::IDrive::GetDisc));
    EXPECT_EQ(7, Slot(&slv::IDrive::GetPath));
    EXPECT_EQ(8, Slot(&slv::IDrive::GetDisplayPath));
    EXPECT_EQ(9, Slot(&slv::IDrive::GetDisplayName));
}

TEST(InterfaceTables, DiscAndItem) {
    using slv::IDisc;
    // The order of this list is the expected order of the table: element i has to sit at entry 6 +
    // i, so the 21 functions end with SetMessage at 26. An overload of a listed name would make
    // its address ambiguous and break the build.
    int const disc[] = {Slot(&IDisc::IsAudio),       Slot(&IDisc::IsVideo),      Slot(&IDisc::IsData),
                        Slot(&IDisc::IsMP3),         Slot(&IDisc::GetItemCount), Slot(&IDisc::GetItem),
                        Slot(&IDisc::LoadItems),     Slot(&IDisc::HasCDText),    Slot(&IDisc::GetFreeDBDiscInfo),
                        Slot(&IDisc::GetTitle),      Slot(&IDisc::SetTitle),     Slot(&IDisc::GetPerformer),
                        Slot(&IDisc::SetPerformer),  Slot(&IDisc::GetSongwriter), Slot(&IDisc::SetSongwriter),
                        Slot(&IDisc::GetComposer),   Slot(&IDisc::SetComposer),  Slot(&IDisc::GetArranger),
                        Slot(&IDisc::SetArranger),   Slot(&IDisc::GetMessage),   Slot(&IDisc::SetMessage)};
    // A function inserted in the middle shifts all that follow, so the first index reported shows
    // where the order changed.
    for (int i = 0; i < static_cast<int>(sizeof(disc) / sizeof(disc[0])); ++i) EXPECT_EQ(6 + i, disc[i]) << i;

    using slv::IDiscItem;
    // The same rule for 22 functions, which puts IsPlaylist at 27. New functions can go behind the
    // last one without moving these.
    int const item[] = {Slot(&IDiscItem::GetTitle),      Slot(&IDiscItem::SetTitle),
                        Slot(&IDiscItem::GetPerformer),  Slot(&IDiscItem::SetPerformer),
                        Slot(&IDiscItem::GetSongwriter), Slot(&IDiscItem::SetSongwriter),
                        Slot(&IDiscItem::GetComposer),   Slot(&IDiscItem::SetComposer),
                        Slot(&IDiscItem::GetArranger),   Slot(&IDiscItem::SetArranger),
                        Slot(&IDiscItem::GetMessage),    Slot(&IDiscItem::SetMessage),
                        Slot(&IDiscItem::GetSize),       Slot(&IDiscItem::SetSize),
                        Slot(&IDiscItem::GetDuration),   Slot(&IDiscItem::SetDuration),
                        Slot(&IDiscItem::IsFolder),      Slot(&IDiscItem::SetIsFolder),
                        Slot(&IDiscItem::GetFileName),   Slot(&IDiscItem::SetFileName),
                        Slot(&IDiscItem::IsMP3),         Slot(&IDiscItem::IsPlaylist)};
    for (int i = 0; i < static_cast<int>(sizeof(item) / sizeof(item[0])); ++i) EXPECT_EQ(6 + i, item[i]) << i;
}

} // namespace
