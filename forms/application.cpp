#include "forms/application.h"

#include "forms/form.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace forms {

namespace {

void DefaultReport(const RuntimeError& error)
{
    const std::string message = ErrorMessage(error);
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), message.c_str());
    std::fflush(stderr);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), QString::fromStdString(message));
}

void DefaultTerminate(int status)
{
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(status);
}

} // namespace

RuntimeHooks& Hooks()
{
    static RuntimeHooks hooks{DefaultReport, DefaultTerminate};
    return hooks;
}

void ResetHooks()
{
    Hooks() = RuntimeHooks{DefaultReport, DefaultTerminate};
}

std::string ErrorMessage(const RuntimeError& error)
{
    std::string message = "Run-time error '" + std::to_string(error.number()) + "': " + ErrorName(error.kind());
    if (!error.detail().empty())
        message += " (" + error.detail() + ")";
    return message;
}

void Form::Dispatch(const Procedure& procedure)
{
    if (ended_)
        return;
    // Nothing may cross Qt's event loop: every way out of a procedure ends here.
    const QPointer<QWidget> focus = widget_->focusWidget();
    try {
        procedure();
        MoveFocusOffHiddenControl(focus);
    } catch (const ProgramEnd&) {
        Finish(0);
    } catch (const RuntimeError& error) {
        if (Hooks().Report)
            Hooks().Report(error);
        Finish(1);
    } catch (const std::exception& error) {
        if (Hooks().Report)
            Hooks().Report(RuntimeError(ErrorKind::PropertyCallFailed, error.what()));
        Finish(1);
    }
}

void Form::Finish(int status)
{
    ended_ = true;
    exitStatus_ = status;
    widget_->hide();
    if (Hooks().Terminate)
        Hooks().Terminate(status);
}

int RunForm(const FormFactory& makeForm)
{
    std::unique_ptr<Form> form;
    try {
        form = makeForm();
    } catch (const RuntimeError& error) {
        if (Hooks().Report)
            Hooks().Report(error);
        return 1;
    }
    form->RaiseLoad();
    if (form->Ended())
        return form->ExitStatus();
    form->Show();
    const int status = QApplication::exec();
    return form->Ended() ? form->ExitStatus() : status;
}

namespace {

QtMessageHandler previousHandler = nullptr;

// Until the display is open, Qt's complaints about it become one clear line.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const char* category = context.category ? context.category : "";
    if (std::strncmp(category, "qt.qpa", 6) == 0 && type != QtFatalMsg)
        return;
    if (type == QtFatalMsg) {
        // Qt would abort with a core dump; a pupil's desktop wants a plain
        // line and a failure status.
        const char* display = std::getenv("DISPLAY");
        if (display && *display)
            std::fprintf(stderr, "trigtest: no display could be opened (DISPLAY=%s)\n", display);
        else
            std::fprintf(stderr, "trigtest: no display could be opened (DISPLAY is not set)\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int RunProgram(int argc, char** argv, const FormFactory& makeForm)
{
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName(QStringLiteral("trigtest"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QGuiApplication::setDesktopFileName(QStringLiteral("trigtest"));
    return RunForm(makeForm);
}

} // namespace forms
