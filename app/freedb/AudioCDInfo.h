// Album and track information that the CD database returns for one disc.
#ifndef FREEDB_AUDIOCDINFO_H
#define FREEDB_AUDIOCDINFO_H

#include <vector>

#include "zuvo/containers/Array.h"
#include "zuvo/core/String.h"

namespace freedb {

// Title and artist of one track. The texts can grow at their end (a reply
// continues a track's texts over several lines) without copying the whole
// text each time. Reading a text after an append makes its string anew, so a
// record is used by one thread at a time, readers included.
class CAudioTrackInfo : public zuvo::CObject {
public:
    CAudioTrackInfo();
    CAudioTrackInfo(CAudioTrackInfo const& other);
    CAudioTrackInfo& operator=(CAudioTrackInfo const& other);
    ~CAudioTrackInfo() override;

    zuvo::String getTitle() const;
    zuvo::String getArtist() const;
    void setTitle(zuvo::String const& title);
    void setArtist(zuvo::String const& artist);
    void appendTitle(zuvo::String const& text);
    void appendArtist(zuvo::String const& text);
    // The same for count code points.
    void appendTitle(unsigned int const* chars, int count);
    void appendArtist(unsigned int const* chars, int count);

private:
    // A text with an append buffer; the string object is made again only when
    // it is read after an append.
    class CText {
    public:
        zuvo::String get() const;
        void set(zuvo::String const& text);
        void append(zuvo::String const& text);
        void append(unsigned int const* chars, int count);

    private:
        void startBuffer();

        mutable zuvo::String m_text;
        std::vector<unsigned int> m_chars;
        bool m_buffered = false;
        mutable bool m_stale = false;
    };

    CText m_title;
    CText m_artist;
};

// Title, year, artist and genre of an album and its tracks; the track at
// index n is the one the reply numbers n. Every record owns its track objects.
class CAudioCDInfo : public zuvo::CObject {
public:
    CAudioCDInfo();
    // A deep copy: new track objects with the same texts.
    CAudioCDInfo(CAudioCDInfo const& other);
    // Replaces the texts and the tracks by copies of the other's; assigning a
    // record to itself changes nothing.
    CAudioCDInfo& operator=(CAudioCDInfo const& other);
    ~CAudioCDInfo() override;

    // Empty texts, no tracks.
    void clear();
    // Copies the texts, and the track texts into this record's own track
    // objects: the number of tracks stays; tracks beyond the other's count
    // get empty texts.
    void copyContents(CAudioCDInfo const& other);

    zuvo::String getTitle() const { return m_title; }
    zuvo::String getYear() const { return m_year; }
    zuvo::String getArtist() const { return m_artist; }
    zuvo::String getGenre() const { return m_genre; }
    void setTitle(zuvo::String const& title) { m_title = title; }
    void setYear(zuvo::String const& year) { m_year = year; }
    void setArtist(zuvo::String const& artist) { m_artist = artist; }
    void setGenre(zuvo::String const& genre) { m_genre = genre; }

    int getTrackCount() const;
    // The track at an index from 0 to getTrackCount() - 1 (not checked).
    CAudioTrackInfo* getTrack(int index) const;
    // Appends a new track with empty texts and returns it.
    CAudioTrackInfo* addTrack();

private:
    void copyTracksFrom(CAudioCDInfo const& other);

    zuvo::String m_title;
    zuvo::String m_year;
    zuvo::String m_artist;
    zuvo::String m_genre;
    zuvo::P<zuvo::CArray> m_tracks;
};

} // namespace freedb

#endif
