/*
 * Returning true from the exception hook keeps the event loop running, and an exit request is
 * recorded before wxWidgets handles it.
 */
#include "zuvo/wx/SystemApp.h"

#include "zuvo/wx/ExceptionReport.h"

namespace zuvo {
namespace wx {

bool CMyApp::OnInit() {
    return ::wxAppConsole::OnInit();
}

bool CMyApp::OnExceptionInMainLoop() {
    reportCaughtException("event loop");
    return true;
}

void CMyApp::ExitMainLoop() {
    m_exitRequested = true;
    ::wxApp::ExitMainLoop();
}

} // namespace wx
} // namespace zuvo
