#pragma once

#include <QApplication>

#include <iosfwd>
#include <string>

namespace rigwell {

// The desktop's QApplication. An exception that escapes an event handler would cross Qt's event
// loop, which Qt does not allow (it ends in std::terminate); here it is written to `errors` as
// "<program>: internal error: <what>" and the program leaves its event loops with status 1.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv, std::string program, std::ostream& errors);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::string program_;
    std::ostream& errors_;
    bool failed_ = false;
};

}  // namespace rigwell
