// The content that a host application hands to an embedded designer; the
// class is part of the embedding interface.
#ifndef SLV_CONTENTPROVIDER_H
#define SLV_CONTENTPROVIDER_H

#include "slv/embed/SleeveForge.h"

#endif
