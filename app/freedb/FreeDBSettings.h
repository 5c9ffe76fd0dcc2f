// Process-wide settings of the CD database client: the server and the time
// limit of one command.
#ifndef FREEDB_FREEDBSETTINGS_H
#define FREEDB_FREEDBSETTINGS_H

#include "zuvo/core/String.h"

namespace freedb {

// A public CD database that answers the protocol over HTTP.
extern char const* const DefaultServerHost;
const int DefaultServerPort = 80;
// How long a command may take from its first step, in milliseconds.
const int DefaultCommandTimeLimit = 20000;

// The server that new lookups ask. Throws zuvo::CInvalidArgError for a null or
// empty host or a port outside 1 to 65535.
void setServer(zuvo::String const& host, int port = DefaultServerPort);
zuvo::String getServerHost();
int getServerPort();

// Read by each command when it starts. Throws zuvo::CInvalidArgError for a
// value below 1.
void setCommandTimeLimit(int milliseconds);
int getCommandTimeLimit();

} // namespace freedb

#endif
