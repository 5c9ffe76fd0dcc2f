// The application object of the internet services and their trace points.
#ifndef RAR_IZOZ_APP_H
#define RAR_IZOZ_APP_H

#include <mutex>

#include "zuvo/Object.h"
#include "zuvo/String.h"

namespace rar_izoz {

// Receives the trace lines of the services: the source that traces, the text
// and the nesting depth of trace blocks at the line. Called on the tracing
// thread, with no lock held.
class ZUVO_API ITraceSink : public virtual zuvo::IBase {
public:
    virtual void onTrace(zuvo::String const& source, zuvo::String const& text, int depth) = 0;
};

class ZUVO_API CApp : public zuvo::CObject {
public:
    // Trace points, callable from any thread; they never create the
    // application object. Lines go to the process-wide sink, of which there
    // is none unless one was installed, so by default nothing is written.
    // The block depth is one counter for the process and never falls below 0.
    static void _trace(zuvo::String const& source, zuvo::String const& text);
    // Traces a non-empty text, then deepens by one.
    static void _traceBegin(zuvo::String const& source, zuvo::String const& text);
    // Shallows by one (not below 0), then traces a non-empty text.
    static void _traceEnd(zuvo::String const& source, zuvo::String const& text);

    // Installs the sink (null removes it); the sink is held with a reference.
    static void setTraceSink(ITraceSink* sink);

    // The process-wide lock under which TinyXML's white-space switch is set
    // and a document parsed, so no parse sees another's setting. Re-entrant.
    static std::recursive_mutex& getXMLParseLock();
};

} // namespace rar_izoz

#endif
