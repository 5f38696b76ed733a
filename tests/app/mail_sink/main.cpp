// mail_sink FOLDER SECONDS
// Takes mail on a free port of the loopback address, as a mail server would, and keeps each message as a file in
// FOLDER (1.eml, 2.eml, ...). The first line it prints is "port N". It ends by itself after SECONDS.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

/// One conversation, line by line; a message ends with a line holding one dot.
class Conversation {
 public:
  // The counter belongs to main and is held by reference, so file numbers run on from one
  // conversation to the next.
  Conversation(int socket, std::filesystem::path folder, int& delivered)
      : socket_(socket), folder_(std::move(folder)), delivered_(delivered) {}

  // Lines go to takeMessageLine() between DATA and the lone dot, and to answer() otherwise, so a
  // text line reading "QUIT" does not end the conversation. It ends on QUIT, a failed reply to a
  // command, a closed connection or the end time.
  void run(Clock::time_point end) {
    say("220 mail sink ready");
    std::string line;
    while (readLine(line, end)) {
      if (inMessage_) {
        takeMessageLine(line);
      } else if (!answer(line)) {
        return;
      }
    }
  }

 private:
  // Returns whether the conversation goes on: false after QUIT or when the reply could not be
  // sent.
  bool answer(const std::string& line) {
    const std::string verb = line.substr(0, 4);
    if (verb == "EHLO" || verb == "HELO") return say("250 mail sink");
    if (verb == "DATA") {
      inMessage_ = true;
      message_.clear();
      return say("354 go on");
    }
    if (verb == "QUIT") {
      say("221 bye");
      return false;
    }
    return say("250 ok");  // MAIL, RCPT, RSET, NOOP
  }

  void takeMessageLine(const std::string& line) {
    if (line != ".") {
      // SMTP senders double a dot that begins a line, to tell it from the closing one. "..a"
      // arrives and ".a" is kept.
      message_ += (line.starts_with("..") ? line.substr(1) : line) + "\n";
      return;
    }
    inMessage_ = false;
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the sender hears "250 kept". Counting up first makes the first file 1.eml.
    std::ofstream(folder_ / (std::to_string(++delivered_) + ".eml")) << message_;
    say("250 kept");
  }

  bool say(const std::string& line) const {
    const std::string text = line + "\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error result, where SIGPIPE would
    // end the process.
    return send(socket_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }

  bool readLine(std::string& line, Clock::time_point end) {
    for (;;) {
      // One recv may bring several lines or part of one, so the rest waits in buffer_. From
      // "DATA\r\nab" the line is "DATA", six characters are erased and "ab" stays for the next
      // call.
      if (const size_t stop = buffer_.find("\r\n"); stop != std::string::npos) {
        line = buffer_.substr(0, stop);
        buffer_.erase(0, stop + 2);
        return true;
      }
      pollfd waiting{.fd = socket_, .events = POLLIN, .revents = 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      // Waits no longer than the time left before the common end, so a silent peer cannot keep the
      // program running.
      if (left <= 0 || poll(&waiting, 1, static_cast<int>(left)) <= 0) return false;
      char chunk[4096];
      const ssize_t got = recv(socket_, chunk, sizeof chunk, 0);
      if (got <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(got));
    }
  }

  int socket_;
  std::filesystem::path folder_;
  int& delivered_;
  std::string buffer_, message_;
  bool inMessage_ = false;
};

}  // namespace

int main(int count, char** arguments) {
  if (count != 3) {
    std::fprintf(stderr, "usage: mail_sink FOLDER SECONDS\n");
    return 2;
  }
  const std::filesystem::path folder = arguments[1];
  const Clock::time_point end = Clock::now() + std::chrono::seconds(std::stoi(arguments[2]));

  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, which lets the system pick a free one; getsockname then tells which it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("mail_sink");
    return 1;
  }
  std::printf("port %d\n", ntohs(address.sin_port));
  // Into a pipe, stdout is buffered in blocks, and a reader waiting for the port would not see it
  // without this flush.
  std::fflush(stdout);

  int delivered = 0;
  while (Clock::now() < end) {
    pollfd waiting{.fd = listener, .events = POLLIN, .revents = 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    // The time left is held at 0 or more, because poll takes a negative timeout as waiting without
    // limit.
    if (poll(&waiting, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) continue;
    const int socket = accept(listener, nullptr, nullptr);
    if (socket < 0) continue;
    // Conversations run one after another; further callers wait in the listen queue meanwhile.
    Conversation(socket, folder, delivered).run(end);
    // Conversation does not close the socket it was given, so it is done here.
    close(socket);
  }
  close(listener);
  return 0;
}
