// A form as the window's procedures see it: built from a stored layout, it
// holds the controls, raises their events and ends the run on an error.
#pragma once

#include "forms/controls.h"
#include "forms/layout.h"
#include "forms/runtime_error.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace forms {

class Form {
public:
    explicit Form(const Layout& layout);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    const FormRecord& Stored() const { return record_; }
    std::u16string Caption() const;

    Control* Find(const std::string& name) const;
    template <typename T>
    T& Get(const std::string& name) const
    {
        T* control = dynamic_cast<T*>(Find(name));
        if (!control)
            Raise(ErrorKind::PropertyCallFailed, "no control " + name + " of that class");
        return *control;
    }
    // Controls in stored order.
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

    // The procedure of the form's Load.
    void OnLoad(Procedure procedure) { load_ = std::move(procedure); }

    // Raises Load once; call before the window is first shown.
    void RaiseLoad();
    // Shows the window as its stored state says (maximized), raising Load
    // first if that has not happened yet.
    void Show();

    // Runs one event's procedure; a raised error or the end of the program
    // stops it there and ends the run.
    void Dispatch(const Procedure& procedure);

    bool Ended() const { return ended_; }
    int ExitStatus() const { return exitStatus_; }

    QWidget* Widget() const { return widget_.get(); }
    double LogicalDpi() const;

private:
    void Build(const Layout& layout);
    void ArrangeStacking();
    void ArrangeTabOrder();
    // A hidden control that kept the focus would still take keys.
    void MoveFocusOffHiddenControl(QWidget* heldBefore);
    void ResolveFaces();
    void Finish(int status);
    QWidget* ContainerWidget(const std::string& name) const;

    FormRecord record_;
    std::unique_ptr<QWidget> widget_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> tabStops_; // by TabIndex
    std::map<std::string, Control*> byName_;
    Procedure load_;
    bool loaded_ = false;
    bool ended_ = false;
    int exitStatus_ = 0;
};

} // namespace forms
