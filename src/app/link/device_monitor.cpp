/*
 * Turns udev events for tty devices into the deviceChanged signal. The constructor stops at the
 * first step that fails, leaving an object that never signals. Otherwise a notifier on the
 * monitor's socket calls OnReadable from the event loop, which takes one event per call.
 */
#include "app/link/device_monitor.h"

#include <QSocketNotifier>
#include <libudev.h>

DeviceMonitor::DeviceMonitor(QObject* parent) : QObject(parent)
{
    udev_ = udev_new();
    if (udev_ == nullptr)
        return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ == nullptr)
        return;
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr);
    if (udev_monitor_enable_receiving(monitor_) < 0)
        return;
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DeviceMonitor::OnReadable);
}

DeviceMonitor::~DeviceMonitor()
{
    // Goes before the monitor, whose descriptor it watches.
    delete notifier_;
    if (monitor_ != nullptr)
        udev_monitor_unref(monitor_);
    if (udev_ != nullptr)
        udev_unref(udev_);
}

void DeviceMonitor::OnReadable()
{
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (device == nullptr)
        return;
    const char* action = udev_device_get_action(device);
    const bool arrivalOrRemoval = action != nullptr
        && (qstrcmp(action, "add") == 0 || qstrcmp(action, "remove") == 0);
    // The action text belongs to the device, so it is compared before this release.
    udev_device_unref(device);
    if (arrivalOrRemoval)
        emit deviceChanged();
}
