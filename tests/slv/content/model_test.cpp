/*
 * Checks the content model in memory: items whose values are paired with validity flags, and a
 * content that keeps such items in order together with its texts and type. The flags tell a value
 * that was set from one still at its default, so most item tests look at value and flag together.
 * A content shares the items added to it through counted references, whereas Assign creates
 * separate ones. Both classes are used directly, without a disc or a window.
 */
#include <gtest/gtest.h>
#include <wx/bitmap.h>

#include "ContentFixtures.h"
#include "slv/Content.h"

using namespace slv;
using namespace contenttest;

namespace {

// Empty texts are not passed on, because a setter raises its flag for an empty string too. An item
// made without a title thus counts as untitled.
zuvo::P<CContentItem> Item(wxString const& title = wxString(), wxString const& displayName = wxString()) {
    zuvo::P<CContentItem> item = zuvo::newObj<CContentItem>();
    if (!title.empty()) item->SetTitle(title);
    if (!displayName.empty()) item->SetDisplayFileName(displayName);
    return item;
}

// The position in the result is the numeric value of the DataType. Comparing all seven at once
// also catches a setter that raises a flag not its own.
std::vector<bool> Flags(CContentItem const& item) {
    std::vector<bool> flags;
    for (int type = 0; type < 7; ++type) flags.push_back(item.GetDataValid(static_cast<DataType>(type)));
    return flags;
}

TEST(ContentItem, StartsEmptyWithEveryFlagLowered) {
    zuvo::P<CContentItem> item = zuvo::newObj<CContentItem>();
    EXPECT_EQ(ContentTypeAudio, item->GetType());
    EXPECT_EQ(nullptr, item->GetThumb());
    EXPECT_EQ(0, item->GetDuration());
    EXPECT_EQ(0, item->GetSize());
    EXPECT_FALSE(item->GetFileName().IsOk());
    EXPECT_EQ(std::vector<bool>(7, false), Flags(*item));
    EXPECT_EQ(ContentTypeVideo, CContentItem::NewInstance(ContentTypeVideo)->GetType());
}

TEST(ContentItem, EachSetterRaisesItsOwnFlagAlsoForEmptyValues) {
    struct SCase {
        char const* what;
        std::function<void(CContentItem&)> set;
        DataType flag;
    };
    // Zeros and empty values throughout, so a flag cannot depend on what is set. The thumbnail is
    // missing here because its flag behaves differently for null.
    std::vector<SCase> const cases = {
        {"size", [](CContentItem& i) { i.SetSize(0); }, DataTypeSize},
        {"duration", [](CContentItem& i) { i.SetDuration(0); }, DataTypeDuration},
        {"title", [](CContentItem& i) { i.SetTitle(""); }, DataTypeTitle},
        {"file name", [](CContentItem& i) { i.SetFileName(wxFileName()); }, DataTypeFilename},
        {"display name", [](CContentItem& i) { i.SetDisplayFileName(""); }, DataTypeDisplayFilename},
        {"performer", [](CContentItem& i) { i.SetPerformer(""); }, DataTypePerformer},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new item for each row, since flags raised by earlier rows would add up.
        zuvo::P<CContentItem> item = zuvo::newObj<CContentItem>();
        c.set(*item);
        std::vector<bool> expected(7, false);
        expected[c.flag] = true;
        EXPECT_EQ(expected, Flags(*item));
    }
    // The type has no flag; flags set by hand leave the fields.
    zuvo::P<CContentItem> item = zuvo::newObj<CContentItem>();
    item->SetType(ContentTypeData);
    item->SetDataValid(DataTypeSize, true);
    // Raising the flag supplies no value, so the size remains at its initial 0.
    EXPECT_EQ(0, item->GetSize());
    EXPECT_TRUE(item->GetDataValid(DataTypeSize));
    item->SetDataValid(DataTypeSize, false);
    EXPECT_EQ(std::vector<bool>(7, false), Flags(*item));
    // Outside the seven flags nothing is set or reported.
    item->SetDataValid(static_cast<DataType>(7), true);
    // The valid values run from 0 to 6, so 7 and -1 are the nearest ones outside on either side.
    item->SetDataValid(static_cast<DataType>(-1), true);
    EXPECT_FALSE(item->GetDataValid(static_cast<DataType>(7)));
    EXPECT_FALSE(item->GetDataValid(static_cast<DataType>(-1)));
}

TEST(ContentItem, ThumbnailIsAnOwnCopyThatFollowsItsFlag) {
    wxBitmap picture(12, 8, 24);
    zuvo::P<CContentItem> item = zuvo::newObj<CContentItem>();
    item->SetThumb(&picture);
    ASSERT_NE(nullptr, item->GetThumb());
    // The item must not keep the caller's pointer, as the picture here is a local variable.
    EXPECT_NE(&picture, item->GetThumb());
    EXPECT_EQ(wxSize(12, 8), item->GetThumb()->GetSize());
    EXPECT_TRUE(item->GetDataValid(DataTypeThumb));
    // Its own bitmap again.
    item->SetThumb(item->GetThumb());
    // The argument was the item's own bitmap, so the setter has to copy it before releasing the
    // old one; otherwise it would read freed memory.
    ASSERT_NE(nullptr, item->GetThumb());
    EXPECT_EQ(wxSize(12, 8), item->GetThumb()->GetSize());

    {
        // The inner block ends the copy's life early, to show that its destruction leaves the
        // bitmap of the first item intact.
        zuvo::P<CContentItem> copy = zuvo::newObj<CContentItem>(*item);
        ASSERT_NE(nullptr, copy->GetThumb());
        EXPECT_NE(item->GetThumb(), copy->GetThumb());
        EXPECT_TRUE(copy->GetDataValid(DataTypeThumb));
    }
    // The copy has gone with its own bitmap.
    ASSERT_NE(nullptr, item->GetThumb());
    EXPECT_TRUE(item->GetThumb()->IsOk());
    EXPECT_EQ(wxSize(12, 8), item->GetThumb()->GetSize());

    item->SetThumb(nullptr);
    EXPECT_EQ(nullptr, item->GetThumb());
    // Null lowers the flag, whereas the other setters raise theirs for an empty value.
    EXPECT_FALSE(item->GetDataValid(DataTypeThumb));
}

TEST(ContentItem, IsMp3ByTheExtensionInAnyCase) {
    // Only the part behind the last dot counts: "a.mp3.wav" is no MP3, and neither is a file
    // simply called "mp3".
    struct SCase {
        char const* path;
        bool mp3;
    } const cases[] = {
        {"/music/a.MP3", true}, {"/music/a.mp3", true},  {"a.Mp3", true},
        {"/music/mp3", false},  {"/music/a.mp3.wav", false}, {"/music/a.mp2", false},
    };
    for (SCase const& c : cases) {
        zuvo::P<CContentItem> item = zuvo::newObj<CContentItem>();
        item->SetFileName(wxFileName(c.path));
        EXPECT_EQ(c.mp3, item->IsMP3()) << c.path;
    }
    zuvo::P<CContentItem> none = zuvo::newObj<CContentItem>();
    none->SetDisplayFileName("a.mp3");
    // The display name plays no part; without a file name the answer is no.
    EXPECT_FALSE(none->IsMP3());
}

TEST(ContentItem, AssignCopiesEveryFieldAndFlag) {
    wxBitmap picture(4, 4, 24);
    zuvo::P<CContentItem> source = CContentItem::NewInstance(ContentTypeBackup);
    source->SetTitle("T");
    source->SetPerformer("P");
    source->SetDisplayFileName("d.txt");
    source->SetFileName(wxFileName("/x/d.txt"));
    source->SetDuration(12.5);
    // Larger than 32 bits can hold, so a narrower type anywhere on the way would change it.
    source->SetSize(5000000000LL);
    source->SetThumb(&picture);
    // The performer stays "P" with its flag lowered. Copying through the setters alone would raise
    // the flag again, so Assign has to carry the flags over as they stand.
    source->SetDataValid(DataTypePerformer, false);

    zuvo::P<CContentItem> target = zuvo::newObj<CContentItem>();
    target->SetSize(7);
    target->Assign(source);
    EXPECT_EQ("T", target->GetTitle());
    EXPECT_EQ("P", target->GetPerformer());
    EXPECT_EQ("d.txt", target->GetDisplayFileName());
    EXPECT_EQ("/x/d.txt", target->GetFileName().GetFullPath());
    EXPECT_EQ(12.5, target->GetDuration());
    EXPECT_EQ(5000000000LL, target->GetSize());
    EXPECT_EQ(ContentTypeBackup, target->GetType());
    ASSERT_NE(nullptr, target->GetThumb());
    EXPECT_NE(source->GetThumb(), target->GetThumb());
    EXPECT_EQ(Flags(*source), Flags(*target));
}

TEST(Content, StartsEmpty) {
    zuvo::P<CContent> content = zuvo::newObj<CContent>();
    EXPECT_EQ("", content->GetTitle());
    EXPECT_EQ("", content->GetSubtitle());
    EXPECT_EQ(ContentTypeAudio, content->GetType());
    EXPECT_EQ(0, content->GetItemCount());
    // An index without an item gives a null pointer, not an error.
    EXPECT_TRUE(content->GetItem(0).isNull());
    EXPECT_TRUE(content->FindNextItemWithThumb().isNull());
}

TEST(Content, AddItemTitlesAnUntitledItemByItsDisplayName) {
    // The display name steps in only for an empty title. If both are empty the title flag stays
    // down as well, so AddItem must not set an empty title.
    struct SCase {
        char const* what;
        wxString title;
        wxString displayName;
        wxString titleAfter;
        bool titleFlagAfter;
    };
    std::vector<SCase> const cases = {
        {"no title, a display name", "", "x.mp3", "x.mp3", true},
        {"both empty", "", "", "", false},
        {"a title", "Song", "x.mp3", "Song", true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        zuvo::P<CContent> content = zuvo::newObj<CContent>();
        zuvo::P<CContentItem> item = Item(c.title, c.displayName);
        content->AddItem(item);
        // The rule changes the caller's item itself, since the content holds the same object and
        // not a copy.
        EXPECT_EQ(c.titleAfter, item->GetTitle());
        EXPECT_EQ(c.titleFlagAfter, item->GetDataValid(DataTypeTitle));
        ASSERT_EQ(1, content->GetItemCount());
        EXPECT_EQ(item.get(), content->GetItem(0).get());
    }
    // The content holds a reference of its own; the same item may come twice.
    zuvo::P<CContent> content = zuvo::newObj<CContent>();
    zuvo::P<CContentItem> item = Item("A");
    // Taken as a starting point, so the check covers just the references the content adds: one for
    // each of the two entries.
    int const before = item->getRefCount();
    content->AddItem(item);
    content->AddItem(item);
    EXPECT_EQ(before + 2, item->getRefCount());
    EXPECT_EQ(2, content->GetItemCount());
    content->ClearItems();
    EXPECT_EQ(before, item->getRefCount());
}

TEST(Content, FindsTheItemsWithThumbnailsOneAfterAnother) {
    wxBitmap picture(2, 2, 24);
    zuvo::P<CContent> content = zuvo::newObj<CContent>();
    for (int i = 0; i < 3; ++i) {
        zuvo::P<CContentItem> item = Item(wxString::Format("%d", i));
        // Item 1 has no thumbnail, so the search has to step from 0 to 2.
        if (i != 1) item->SetThumb(&picture);
        content->AddItem(item);
    }
    // A new content starts before the first item.
    EXPECT_EQ(content->GetItem(0).get(), content->FindNextItemWithThumb().get());
    // One item was already found; without the reset the next call would give item 2.
    content->ResetFindNext();
    EXPECT_EQ(content->GetItem(0).get(), content->FindNextItemWithThumb().get());
    EXPECT_EQ(content->GetItem(2).get(), content->FindNextItemWithThumb().get());
    // After the last hit the search stays at its end and does not wrap around. The repeated calls
    // check that only ResetFindNext starts it again.
    EXPECT_TRUE(content->FindNextItemWithThumb().isNull());
    EXPECT_TRUE(content->FindNextItemWithThumb().isNull());
    EXPECT_TRUE(content->FindNextItemWithThumb().isNull());
    content->ResetFindNext();
    EXPECT_EQ(content->GetItem(0).get(), content->FindNextItemWithThumb().get());
}

TEST(Content, ClearLeavesAnEmptyAudioContentAndClearItemsKeepsTheTexts) {
    zuvo::P<CContent> content = zuvo::newObj<CContent>();
    content->SetTitle("T");
    content->SetSubtitle("S");
    content->SetType(ContentTypeVideo);
    content->AddItem(Item("A"));
    content->ClearItems();
    EXPECT_EQ(0, content->GetItemCount());
    EXPECT_EQ("T", content->GetTitle());
    EXPECT_EQ(ContentTypeVideo, content->GetType());
    // Gives Clear an item to remove, as ClearItems has just emptied the list.
    content->AddItem(Item("A"));
    content->Clear();
    EXPECT_EQ(0, content->GetItemCount());
    EXPECT_EQ("", content->GetTitle());
    EXPECT_EQ("", content->GetSubtitle());
    EXPECT_EQ(ContentTypeAudio, content->GetType());
}

TEST(Content, AssignMakesIndependentItems) {
    zuvo::P<CContent> source = zuvo::newObj<CContent>();
    source->SetTitle("Album");
    source->SetSubtitle("Live");
    source->SetType(ContentTypeData);
    // Added without title or display name, so the title rule finds nothing to apply at that point.
    zuvo::P<CContentItem> untitled = CContentItem::NewInstance(ContentTypeVideo);
    source->AddItem(Item("A"));
    source->AddItem(untitled);
    source->AddItem(Item("C"));
    // Named after AddItem ran: the copy must not apply the title rule.
    untitled->SetDisplayFileName("b.avi");

    zuvo::P<CContent> copy = zuvo::newObj<CContent>();
    // Has to disappear: the copy ends with 3 items, not 4.
    copy->AddItem(Item("old"));
    copy->Assign(source);
    EXPECT_EQ("Album", copy->GetTitle());
    EXPECT_EQ("Live", copy->GetSubtitle());
    EXPECT_EQ(ContentTypeData, copy->GetType());
    ASSERT_EQ(3, copy->GetItemCount());
    for (int i = 0; i < 3; ++i) {
        // Different objects with equal values, in the same order.
        EXPECT_NE(source->GetItem(i).get(), copy->GetItem(i).get()) << i;
        EXPECT_EQ(source->GetItem(i)->GetTitle(), copy->GetItem(i)->GetTitle()) << i;
        EXPECT_EQ(source->GetItem(i)->GetType(), copy->GetItem(i)->GetType()) << i;
    }
    // Had Assign gone through AddItem, this title would be "b.avi" and its flag raised.
    EXPECT_EQ("", copy->GetItem(1)->GetTitle());
    EXPECT_FALSE(copy->GetItem(1)->GetDataValid(DataTypeTitle));
    // A change in the copy must not show in the source, which a shared item would let through.
    copy->GetItem(0)->SetTitle("changed");
    EXPECT_EQ("A", source->GetItem(0)->GetTitle());
    // Onto itself it keeps everything.
    copy->Assign(copy);
    // Clearing the target before reading the source would leave nothing here, as both are the same
    // object.
    EXPECT_EQ(3, copy->GetItemCount());
}

} // namespace
