/*
 * Feeds the compositor's idle events into Qt's event loop over a separate Wayland connection.
 * Connect opens it; Start takes it over, builds the monitor on it and hooks the loop twice: a
 * socket notifier drives Read, and queued requests are flushed before the loop blocks. The first
 * display error Read finds stops the notifier for good.
 */
#include "app/wayland_idle_source.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QSocketNotifier>

namespace quorvels {

std::unique_ptr<wayland::Connection> WaylandIdleSource::Connect(std::string& error) {
  return wayland::Connection::Open(error, wayland::Purpose::kIdle);
}

std::unique_ptr<WaylandIdleSource> WaylandIdleSource::Start(
    std::unique_ptr<wayland::Connection> connection, EventLoop& events,
    std::function<void()> lost) {
  std::unique_ptr<WaylandIdleSource> source(new WaylandIdleSource(events, std::move(lost)));
  source->connection_ = std::move(connection);
  // Connect made sure of a seat and a notifier.
  source->monitor_ = wayland::WaylandIdleMonitor::Create(*source->connection_, events);
  wl_display* display = source->connection_->display();
  source->readable_ =
      std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read);
  WaylandIdleSource* self = source.get();
  QObject::connect(source->readable_.get(), &QSocketNotifier::activated, [self] { self->Read(); });
  // Requests (a new watch, one destroyed) go out before the loop sleeps.
  source->flush_before_block_ = QObject::connect(QAbstractEventDispatcher::instance(),
                                                 &QAbstractEventDispatcher::aboutToBlock,
                                                 [display] { wl_display_flush(display); });
  return source;
}

// The lambda has no receiver object, so without this Qt would go on calling it with a dead
// display; the connection is destroyed only after this body.
WaylandIdleSource::~WaylandIdleSource() { QObject::disconnect(flush_before_block_); }

std::unique_ptr<IdleWatch> WaylandIdleSource::Watch(uint32_t timeout_ms, IdleListener& listener) {
  return monitor_->Watch(timeout_ms, listener);
}

void WaylandIdleSource::Read() {
  if (gone_) return;
  wl_display* display = connection_->display();
  // Events read earlier (by a roundtrip) go first; then the socket's, read without blocking.
  for (;;) {
    // Fails while events are still queued, hence the dispatch and retry.
    if (wl_display_prepare_read(display) == 0) {
      wl_display_read_events(display);
      break;
    }
    if (wl_display_dispatch_pending(display) < 0) break;
  }
  // Reading only queues events; this runs their handlers.
  wl_display_dispatch_pending(display);
  if (wl_display_get_error(display) == 0) return;
  gone_ = true;
  // A closed socket stays readable, so the notifier would keep firing.
  readable_->setEnabled(false);
  if (lost_) events_.Post(lost_);
}

}  // namespace quorvels
