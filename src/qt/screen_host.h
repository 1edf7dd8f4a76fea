#pragma once
// Puts the component's windows on screen: after this, clsQuarnel::Show shows
// the report window through Qt and returns when it closes, in a host with its
// own QApplication or without one (one is made for the time of the call).
namespace quarnel::qt {

class QtHost;

// Installs the one screen host as the component's UiHost (again on every
// call) and returns it.
QtHost& installScreenHost();

}  // namespace quarnel::qt
