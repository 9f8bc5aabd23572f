#include "shell/qt/GuardedApplication.h"

#include <QEvent>
#include <QTimer>
#include <QtTest>

#include <sstream>
#include <stdexcept>

namespace rigwell {

namespace {

std::ostringstream errors;

// An object whose handler fails the way a faulty slot or view would.
class Failing : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("view lost its model");
        return QObject::event(e);
    }
};

}  // namespace

class GuardedApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void anExceptionInAHandlerEndsTheLoopWithStatusOneAndAMessage()
    {
        Failing failing;
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        // Should the guard fail to end the loop, this ends it with another status.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 1);
        QCOMPARE(QString::fromStdString(errors.str()),
                 QStringLiteral("rigwell: internal error: view lost its model\n"));
    }
};

}  // namespace rigwell

int main(int argc, char** argv)
{
    rigwell::GuardedApplication application(argc, argv, "rigwell", rigwell::errors);
    rigwell::GuardedApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GuardedApplicationTest.moc"
