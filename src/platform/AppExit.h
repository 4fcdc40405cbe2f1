#pragma once

// The two ways the system ends itself: asking the application to end once its
// event loop runs again (the work at hand goes on to its end), and stopping the
// process at once after a fatal error. The program uses the real one; a test
// installs its own to see the request instead of losing its process.
class AppExit
{
public:
    virtual ~AppExit();

    // Ends the application when its event loop next runs (also when it has not
    // started yet); the caller carries on meanwhile.
    virtual void terminate() = 0;
    // Stops the process now. A test's implementation may throw instead; callers
    // never go on after it.
    virtual void halt(int code) = 0;

    // The installed implementation; without one, the real one.
    static AppExit &instance();
    // Takes no ownership; nullptr brings back the real one.
    static void install(AppExit *exit);

    // Short forms. A request to end is also remembered, so that a caller that has
    // not started the event loop yet (the login before it) can stop at once
    // instead of losing the request in the loop of a dialog.
    static void terminateApplication()
    {
        instance().m_terminationRequested = true;
        instance().terminate();
    }
    static bool terminationRequested() { return instance().m_terminationRequested; }
    static void clearTerminationRequest() { instance().m_terminationRequested = false; }
    static void haltNow(int code) { instance().halt(code); }

private:
    bool m_terminationRequested = false;
};
