// Fixture discs over the scripted disc layer and a loopback CD database
// server that the configuration points the lookups at.
#ifndef TESTS_SLV_CONTENTPAGE_DISCSETUP_H
#define TESTS_SLV_CONTENTPAGE_DISCSETUP_H

#include <memory>
#include <string>
#include <vector>

#include <wx/config.h>

#include "cdaccess/fake_platform.h"
#include "freedb/support.h"
#include "slv/disc/MacDisc.h"

namespace pagetest {

std::string const Greeting = "&hello=anon+anon+QuilloryZiriredo2forMac+2.0.0(rc1)&proto=6";

// Album "Artist B / Album B" with two tracks, the second by a guest.
inline std::string Entry(char const* category = "jazz", char const* id = "1a02b603") {
    return std::string("210 ") + category + " " + id +
           " CD database entry follows (until terminating `.')\r\n"
           "# xmcd\r\nDISCID=" + id + "\r\nDTITLE=Artist B / Album B\r\nDYEAR=1999\r\nDGENRE=Jazz\r\n"
           "TTITLE0=First\r\nTTITLE1=Guest / Second\r\n.\r\n";
}

inline std::string CloseMatches() {
    return "211 Found inexact matches, list follows (until terminating `.')\r\n"
           "rock 1a02b602 Artist A / Album A\r\n"
           "jazz 1a02b603 Artist B / Album B\r\n.\r\n";
}

inline std::string ExactMatches() {
    return "210 Found exact matches, list follows (until terminating `.')\r\n"
           "rock 1a02b602 Artist A / Album A\r\n"
           "jazz 1a02b603 Artist B / Something Else\r\n.\r\n";
}

// A scratch disc layer with one drive and a server on 127.0.0.1.
struct SDiscWorld {
    // An audio disc of three tracks without CD-Text.
    zuvo::P<slv::CMacDisc> AudioDisc() {
        cdtest::FakeDrive& drive = platform.backend().drives[platform.node("sr0")];
        drive.tracks = {{0, false}, {10000, false}, {20000, false}};
        drive.leadOut = 35000;
        zuvo::P<cdaccess::CVolume> volume = zuvo::newObj<cdaccess::CVolume>(
            cdaccess::StringFromPath(platform.node("sr0")), zuvo::String("sr0"), zuvo::String(""), true);
        return zuvo::newObj<slv::CMacDisc>(volume.get());
    }
    // The same with CD-Text.
    zuvo::P<slv::CMacDisc> CDTextDisc() {
        zuvo::P<slv::CMacDisc> disc = AudioDisc();
        platform.backend().drives[platform.node("sr0")].cdText = cdtest::Reply(
            {cdtest::Pack(0x80, 0, 0, 0, cdtest::Bytes("Album\0One\0\0")), cdtest::Pack(0x80, 3, 0, 0, cdtest::Bytes("Three\0"))});
        return disc;
    }
    // A data disc with two files.
    zuvo::P<slv::CMacDisc> DataDisc() {
        std::string folder = platform.root() + "/media/DATA";
        cdtest::CScratchPlatform::writeFile(folder + "/a.txt", std::string(3000, 'a'));
        cdtest::CScratchPlatform::writeFile(folder + "/b.txt", "b");
        zuvo::String path = cdaccess::StringFromPath(folder);
        zuvo::P<cdaccess::CVolume> volume =
            zuvo::newObj<cdaccess::CVolume>(zuvo::String("/dev/sr0"), path, path, false);
        return zuvo::newObj<slv::CMacDisc>(volume.get());
    }

    // The server with one reply per request; the configuration names it.
    void Serve(std::vector<cddbtest::TStep> const& steps) {
        server.reset(new cddbtest::CServer(steps));
        ASSERT_GT(server->port(), 0);
        wxConfigBase::Get()->Write("/freedb/server", wxString::Format("127.0.0.1:%d", server->port()));
    }
    size_t Requests() const { return server ? server->requests().size() : 0; }

    cdtest::CScratchPlatform platform;
    std::unique_ptr<cddbtest::CServer> server;
};

inline std::vector<std::string> ItemTexts(slv::IDisc* disc) {
    std::vector<std::string> texts;
    for (int i = 0; i < disc->GetItemCount(); ++i)
        texts.push_back(std::string(disc->GetItem(i)->GetTitle().utf8_str()) + "|" +
                        std::string(disc->GetItem(i)->GetPerformer().utf8_str()));
    return texts;
}

} // namespace pagetest

#endif
