/*
 * Starts the server as a child process and follows it through its log file. The constructor spawns
 * it and rereads the log until the addresses stand there or the child has ended; stop and the
 * destructor signal it and wait, and reap records the exit code.
 */
#include "local_services/server_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

namespace kelvard {
namespace {

pid_t spawn(std::vector<std::string> command, const std::filesystem::path& logFile) {
  std::vector<char*> words;
  for (std::string& word : command) words.push_back(word.data());
  words.push_back(nullptr);
  const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t child = log < 0 ? -1 : fork();
  if (child < 0) throw std::system_error(errno, std::generic_category(), "cannot start the server");
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The copies made by dup2 lose the close-on-exec flag, so they outlive execv while `log` does
    // not.
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    execv(words[0], words.data());
    // execv returns only on failure. _exit ends the child without running the parent's exit
    // handlers, and reap then sees 127.
    _exit(127);
  }
  close(log);
  return child;
}

std::string wordAfter(const std::string& text, const std::string& lead) {
  const size_t found = text.find(lead);
  if (found == std::string::npos) return {};
  const size_t start = found + lead.size();
  const size_t end = text.find_first_of(" \n", start);
  // A word at the very end of the text may be half written, so it counts once a space or newline
  // follows: with the lead "on ", the text "on ab" gives nothing until the newline is there.
  return end == std::string::npos ? "" : text.substr(start, end - start);
}

}  // namespace

ServerProcess::ServerProcess(const std::filesystem::path& folder, std::vector<std::string> arguments)
    : logFile_(folder / "server.log") {
  const auto byDefault = [&](const std::string& option, const std::string& value) {
    if (std::ranges::count(arguments, option) == 0) arguments.insert(arguments.end(), {option, value});
  };
  byDefault("--room-port", "0");
  byDefault("--web-port", "0");
  byDefault("--database", folder / "accounts.db");
  arguments.insert(arguments.begin(), SERVER_PROGRAM);
  id_ = spawn(std::move(arguments), logFile_);
  while (!exitCode_ && !readAddresses()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    reap(WNOHANG);
  }
}

ServerProcess::~ServerProcess() { stop(SIGKILL); }

std::string ServerProcess::log() const {
  std::ostringstream text;
  text << std::ifstream(logFile_).rdbuf();
  return text.str();
}

bool ServerProcess::readAddresses() {
  const std::string text = log();
  roomAddress_ = wordAfter(text, "Serving rooms on ");
  webUrl_ = wordAfter(text, " and the web on ");
  // The web address stands behind the other one, so once it is there both are.
  return !webUrl_.empty();
}

int ServerProcess::stop(int signal) {
  // After the child has been reaped its id may belong to another process, so no signal goes out.
  if (!exitCode_) kill(id_, signal);
  if (!exitCode_) reap(0);
  return exitCode_.value_or(-1);
}

void ServerProcess::reap(int options) {
  int status = 0;
  if (waitpid(id_, &status, options) != id_) return;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kelvard
