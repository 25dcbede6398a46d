/*
 * Writes broken HTTP answers by hand on a connection taken over from libsoup. Answer either writes
 * a head and some of the body and closes at once, or keeps the connection in open_. A stalled
 * connection waits for the client to hang up, and a dripping one sends one byte per timer tick.
 * Those callbacks get a raw Connection pointer and remove their entry through Drop. The destructor
 * removes any sources still pending.
 */
#include "sim/WireFaults.h"

#include <sys/socket.h>

#include <algorithm>

namespace sim {

WireFaults::~WireFaults() {
  // Timers and watches are removed before open_ is destroyed, so no callback can run with a freed
  // Connection.
  for (auto& c : open_) {
    if (c->timer) g_source_remove(c->timer);
    if (c->hangUp) {
      g_source_destroy(c->hangUp);
      g_source_unref(c->hangUp);
    }
    g_io_stream_close(c->stream.get(), nullptr, nullptr);
  }
}

bool WireFaults::Handles(Transport transport) {
  return transport == Transport::kStall || transport == Transport::kDrip || transport == Transport::kShort ||
         transport == Transport::kNoLength || transport == Transport::kReset;
}

std::string WireFaults::Head(const Response& response, long contentLength) {
  const char* phrase = soup_status_get_phrase(static_cast<guint>(response.status));
  std::string head =
      "HTTP/1.1 " + std::to_string(response.status) + " " + (phrase ? phrase : "Unknown") + "\r\n";
  head += "Content-Type: " + response.contentType + "\r\n";
  for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
  if (contentLength >= 0) head += "Content-Length: " + std::to_string(contentLength) + "\r\n";
  // The connection is closed after every answer; with nolength that close is the only end-of-body
  // signal the client gets.
  head += "Connection: close\r\n\r\n";
  return head;
}

bool WireFaults::Write(GIOStream* stream, const std::string& bytes) {
  GOutputStream* out = g_io_stream_get_output_stream(stream);
  // True only when every byte was written and flushed; the drip stops on false, for example when
  // the client has gone.
  return g_output_stream_write_all(out, bytes.data(), bytes.size(), nullptr, nullptr, nullptr) &&
         g_output_stream_flush(out, nullptr, nullptr);
}

void WireFaults::Answer(SoupServerMessage* msg, const Response& response, const FaultSet& faults) {
  auto connection = std::make_unique<Connection>();
  connection->owner = this;
  // The socket under the stream libsoup hands over; a reset needs it.
  GSocket* socket = soup_server_message_get_socket(msg);
  // Read before the connection is stolen; -1 when the message has no socket, which only skips the
  // linger setting of a reset.
  const int socketFd = socket ? g_socket_get_fd(socket) : -1;
  connection->stream.reset(soup_server_message_steal_connection(msg));
  if (!connection->stream) return;
  GIOStream* stream = connection->stream.get();
  const std::string& body = response.body;

  switch (faults.transport) {
    case Transport::kStall:
      WatchForHangUp(connection.get());
      open_.push_back(std::move(connection));
      return;
    case Transport::kShort: {
      // Announce the full length, send less, hang up.
      const size_t keep =
          body.size() > static_cast<size_t>(faults.shortBy) ? body.size() - faults.shortBy : 0;
      const long announced = static_cast<long>(std::max(body.size(), keep + faults.shortBy));
      Write(stream, Head(response, announced) + body.substr(0, keep));
      break;
    }
    case Transport::kNoLength:
      Write(stream, Head(response, -1) + body);
      break;
    case Transport::kReset:
      // Half the body, then a reset (no orderly close): the client sees a
      // broken connection, not a short answer.
      Write(stream, Head(response, static_cast<long>(body.size())) + body.substr(0, body.size() / 2));
      if (socketFd >= 0) {
        const struct linger hard { 1, 0 };
        // Linger on with zero seconds makes the close below abort the connection with a reset
        // instead of an orderly shutdown.
        setsockopt(socketFd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      }
      break;
    case Transport::kDrip:
      // If even the head cannot be written, no timer is started and the connection is closed
      // below.
      if (!Write(stream, Head(response, static_cast<long>(body.size())))) break;
      connection->pending = body;
      connection->timer =
          g_timeout_add(static_cast<guint>(faults.dripMs), &WireFaults::OnDripTick, connection.get());
      open_.push_back(std::move(connection));
      return;
    default:
      break;
  }
  g_io_stream_close(stream, nullptr, nullptr);
}

gboolean WireFaults::OnDripTick(gpointer data) {
  auto* c = static_cast<Connection*>(data);
  // Each tick writes the next single byte; a failed write or the last byte ends the drip.
  if (c->sent < c->pending.size() && Write(c->stream.get(), c->pending.substr(c->sent, 1))) {
    ++c->sent;
    if (c->sent < c->pending.size()) return G_SOURCE_CONTINUE;
  }
  // Cleared because returning G_SOURCE_REMOVE removes the source. Drop frees c, so nothing may
  // touch it after that call.
  c->timer = 0;
  g_io_stream_close(c->stream.get(), nullptr, nullptr);
  c->owner->Drop(c);
  return G_SOURCE_REMOVE;
}

void WireFaults::WatchForHangUp(Connection* connection) {
  GInputStream* in = g_io_stream_get_input_stream(connection->stream.get());
  // A stream that cannot be polled gets no watch and stays open until the WireFaults object is
  // destroyed.
  if (!G_IS_POLLABLE_INPUT_STREAM(in) || !g_pollable_input_stream_can_poll(G_POLLABLE_INPUT_STREAM(in)))
    return;
  connection->hangUp = g_pollable_input_stream_create_source(G_POLLABLE_INPUT_STREAM(in), nullptr);
  g_source_set_callback(connection->hangUp, G_SOURCE_FUNC(&WireFaults::OnStalledReadable), connection,
                        nullptr);
  g_source_attach(connection->hangUp, nullptr);
}

gboolean WireFaults::OnStalledReadable(GObject* stream, gpointer data) {
  auto* c = static_cast<Connection*>(data);
  char buf[512];
  gssize n = g_pollable_input_stream_read_nonblocking(G_POLLABLE_INPUT_STREAM(stream), buf, sizeof buf,
                                                      nullptr, nullptr);
  // Zero means end of stream and a negative value an error; both end the stall below.
  if (n > 0) return G_SOURCE_CONTINUE;  // more request bytes: keep ignoring them
  // End of stream or an error: the client has gone, so the connection can go too.
  g_source_unref(c->hangUp);
  c->hangUp = nullptr;
  g_io_stream_close(c->stream.get(), nullptr, nullptr);
  c->owner->Drop(c);
  return G_SOURCE_REMOVE;
}

void WireFaults::Drop(Connection* connection) {
  std::erase_if(open_, [connection](const auto& c) { return c.get() == connection; });
}

}  // namespace sim
