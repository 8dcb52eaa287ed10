// One workbench at a time.
//
// The running instance holds a lock file named after the program's version
// text in the runtime folder ($XDG_RUNTIME_DIR).  A lock left by a process
// that no longer runs (a crash) is taken over; a lock of a running process
// is never taken, however old.  The instance that holds the lock also owns
// the bus name "OrvaneEK.Document" and answers Activate on the object
// /Instance: a second plain start calls it, which brings the first window
// forward, and ends.

#ifndef VELL_CLIENT_APP_SINGLE_INSTANCE_H_
#define VELL_CLIENT_APP_SINGLE_INSTANCE_H_

#include <QDBusConnection>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

inline constexpr char kVornService[] = "OrvaneEK.Document";
inline constexpr char kInstancePath[] = "/Instance";
inline constexpr char kInstanceInterface[] = "OrvaneEK.Instance";

// The lock file for |version_text| in |folder| (the runtime folder when
// empty).
QString InstanceLockPath(const QString& version_text, const QString& folder = QString());

class SingleInstance : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "OrvaneEK.Instance")

 public:
  explicit SingleInstance(const QString& lock_path, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the lock; false when another running instance holds it.
  bool TryLock();
  bool locked() const { return locked_; }
  void Release();

  // Owns the bus name and puts the Activate method on the bus.  False when
  // the name or the object could not be had.
  bool Serve(const QDBusConnection& bus);
  // Asks the instance that owns the name to come forward; false when none
  // answered.
  static bool HandOver(const QDBusConnection& bus);

 public slots:
  // Called over the bus by a second start.
  Q_SCRIPTABLE void Activate();

 signals:
  // A second start asked this instance to come forward.
  Q_SCRIPTABLE void Activated();

 private:
  QLockFile lock_;
  bool locked_ = false;
  QDBusConnection bus_{QString()};
  bool serving_ = false;
};

#endif  // VELL_CLIENT_APP_SINGLE_INSTANCE_H_
