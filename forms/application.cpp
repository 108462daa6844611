/*
 * Carries a program from main to its exit status. RunProgram installs a message handler around the
 * QApplication constructor, then hands over to RunForm, which builds the form, raises Load and
 * runs the event loop. Messages logged meanwhile are collected in held, guarded by heldMutex, and
 * end up either in one failure line or with the previous handler. Raised errors and the end of the
 * program go through the replaceable functions in Hooks.
 */
#include "forms/application.h"

#include "forms/form.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace forms {

namespace {

// Standard error comes first and is flushed, since the message box blocks until it is closed.
// Without a QApplication there is no box, because widgets need one.
void DefaultReport(const RuntimeError& error)
{
    const std::string message = ErrorMessage(error);
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), message.c_str());
    std::fflush(stderr);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), QString::fromStdString(message));
}

// With no loop running there is nothing to leave and the status is dropped here; RunForm asks the
// form itself through Ended and ExitStatus.
void DefaultTerminate(int status)
{
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(status);
}

} // namespace

// Built on first use, so it is ready whatever the order of static initialisation. Callers get the
// live object and change it in place.
RuntimeHooks& Hooks()
{
    static RuntimeHooks hooks{DefaultReport, DefaultTerminate};
    return hooks;
}

void ResetHooks()
{
    // Assigns into the same object, so a reference taken from Hooks earlier stays valid.
    Hooks() = RuntimeHooks{DefaultReport, DefaultTerminate};
}

// An error numbered 11 with the detail "x" reads: Run-time error '11': its name (x). Without a
// detail the brackets are left out.
std::string ErrorMessage(const RuntimeError& error)
{
    std::string message = "Run-time error '" + std::to_string(error.number()) + "': " + ErrorName(error.kind());
    if (!error.detail().empty())
        message += " (" + error.detail() + ")";
    return message;
}

// The form lives in this function, so it is destroyed before the caller's QApplication.
int RunForm(const FormFactory& makeForm)
{
    std::unique_ptr<Form> form;
    try {
        form = makeForm();
    } catch (const RuntimeError& error) {
        // A hook may have been set to an empty function, and calling that would throw.
        if (Hooks().Report)
            Hooks().Report(error);
        return 1;
    }
    form->RaiseLoad();
    // Load can already end the program; the window is then never shown and no event loop starts.
    if (form->Ended())
        return form->ExitStatus();
    form->Show();
    const int status = QApplication::exec();
    // A form that has ended decides the status; otherwise the event loop's own result counts.
    return form->Ended() ? form->ExitStatus() : status;
}

namespace {

// Set once, before the platform starts; the start-up messages name it.
std::string programName;

// Owns copies of everything, because the pointers in a QMessageLogContext need not outlive the
// handler call.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    std::string file;
    std::string function;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
// Qt may log from its own threads while the platform starts.
std::mutex heldMutex;
std::vector<HeldMessage> held;

// Matches by prefix, so "qt.qpa.xcb" counts as well as "qt.qpa"; an empty category does not.
bool IsPlatformCategory(const std::string& category)
{
    return category.compare(0, 6, "qt.qpa") == 0;
}

std::string FirstLine(const QString& text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
}

void Forward(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Qt's lines before its fatal one say why the platform did not start; only
// the X plugin's own words tell a display that cannot be reached apart.
[[noreturn]] void ReportStartupFailure(const QString& fatal)
{
    // Runs with heldMutex already locked by StartupMessageHandler, so it must not lock it again.
    std::string reasons;
    bool displayUnreachable = false;
    for (const HeldMessage& message : held) {
        if (message.category == "qt.qpa.xcb" && message.text.startsWith(QLatin1String("could not connect to display")))
            displayUnreachable = true;
        reasons += (reasons.empty() ? "" : "; ") + FirstLine(message.text);
    }
    // With nothing held, the fatal message itself is the only reason there is to give.
    if (reasons.empty())
        reasons = FirstLine(fatal);
    const char* display = std::getenv("DISPLAY");
    if (!displayUnreachable)
        std::fprintf(stderr, "%s: no Qt platform plugin could be started: %s\n", programName.c_str(), reasons.c_str());
    else if (display && *display)
        std::fprintf(stderr, "%s: no display could be opened (DISPLAY=%s)\n", programName.c_str(), display);
    else
        std::fprintf(stderr, "%s: no display could be opened (DISPLAY is not set)\n", programName.c_str());
    // _Exit runs no destructors or exit handlers and need not flush streams.
    std::fflush(stderr);
    // Qt would abort with a core dump; a pupil's desktop wants a plain line
    // and a failure status.
    std::_Exit(1);
}

// Until the platform has started, what Qt says is held back: it becomes one
// line if the start fails, and is passed on unchanged if it succeeds.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::string category = context.category ? context.category : "";
    // Debug lines are never held: those of the platform are dropped, the others go straight on
    // without the lock.
    if (type == QtDebugMsg) {
        if (!IsPlatformCategory(category))
            Forward(type, context, message);
        return;
    }
    const std::lock_guard lock(heldMutex);
    if (type == QtFatalMsg)
        ReportStartupFailure(message);
    held.push_back({type, category, context.file ? context.file : "", context.function ? context.function : "",
                    context.line, message});
}

void ReleaseHeldMessages()
{
    const std::lock_guard lock(heldMutex);
    for (const HeldMessage& message : held) {
        // Once the platform is up, its start-up lines are dropped; the rest go on in the order
        // they came.
        if (IsPlatformCategory(message.category))
            continue;
        // Missing fields were stored as empty strings and become null again. The pointers lead
        // into held, which is cleared only after the loop.
        const QMessageLogContext context(message.file.empty() ? nullptr : message.file.c_str(), message.line,
                                         message.function.empty() ? nullptr : message.function.c_str(),
                                         message.category.empty() ? nullptr : message.category.c_str());
        Forward(message.type, context, message.text);
    }
    held.clear();
    held.shrink_to_fit();
}

} // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& program, const FormFactory& makeForm)
{
    // Set before the handler is installed, since a failed start prints it.
    programName = program.Name;
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication application(argc, argv);
    // Put back before the release, so that Forward and new messages reach the same handler and
    // nothing more is added to held.
    qInstallMessageHandler(previousHandler);
    ReleaseHeldMessages();
    QApplication::setApplicationName(QString::fromStdString(program.Name));
    QApplication::setApplicationVersion(QString::fromStdString(program.Version));
    QGuiApplication::setDesktopFileName(QString::fromStdString(program.Name));
    return RunForm(makeForm);
}

} // namespace forms
