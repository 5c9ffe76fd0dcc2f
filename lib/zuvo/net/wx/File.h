// A reference-counted holder of one file descriptor.
#ifndef ZUVO_NET_WX_FILE_H
#define ZUVO_NET_WX_FILE_H

#include "zuvo/core/Object.h"

namespace zuvo {
namespace wx {

// Owns the descriptor it holds: destroying the holder closes it. Setting
// `file` to -1 lets the descriptor go without closing it.
class ZUVO_API CFile : public CObject {
public:
    explicit CFile(int descriptor);
    // Closes a descriptor other than -1; the result of closing is not reported.
    ~CFile() override;
    CFile(CFile const&) = delete;
    CFile& operator=(CFile const&) = delete;

    // The descriptor, -1 when none is held.
    int file;
};

} // namespace wx
} // namespace zuvo

#endif
