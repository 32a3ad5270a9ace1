// The K204 pipeline's step and error reports to the title's reporting service, and the device
// block that each edition's reports carry once its launcher list has loaded.
//
// A report is a form-encoded POST to the setting service/k204/reportEndpoint: the event's fields
// (type, sub_type, source, project, logContent, state, index, error_reason) followed by the
// edition's format (device block, game version, branch tag). Every value is percent-encoded, so
// a log text with "&" or "=" stays one field. Before the edition's first launcher list the
// format is empty and the report's body is empty.
#pragma once

#include <QString>

#include <cstddef>

// The reports that may wait for the one being sent; beyond it the oldest waiting one is dropped.
inline constexpr std::size_t kReportQueueLimit = 100;

// Logs the report's fields and queues it to the process's report sender, which runs on a thread
// of its own with an event loop, sends it and forgets it. Any thread; never waits for the
// network. While the service is slow at most kReportQueueLimit reports wait; the oldest go first,
// logged once per backlog.
void postLauncherReport(int edition, const QString &type, const QString &message,
                        const QString &state = {}, int index = 0, const QString &error = {});

// The edition's format = buildDeviceInfo of the edition's install folder + `extra` (editions 1
// to 3 their own, any other number edition 0's). `extra` is taken as it is: encode its values
// with reportValue.
void initReportFormat(const QString &extra, int edition, const QString &installPath);
void appendReportFormat(const QString &extra, int edition);
QString reportFormat(int edition);
// "&branch_tag=" with "2.0_online", "2.0ptr", "2.0cbtpay" (editions 2 and 3), empty otherwise.
QString getBranchTagParam(int edition);
// "&system=S&udid=H&HostName=N&mac_addr=A&device_mode=G,C&Disk=D" with D for `installPath`
// (the install folder setting as stored); sets the process's device hash to the MD5 of A.
QString buildDeviceInfo(const QString &installPath);
// The last "Name" of the video-controller query; empty when there is none.
QString queryVideoControllerName();
// `value` percent-encoded for a form body.
QString reportValue(const QString &value);
