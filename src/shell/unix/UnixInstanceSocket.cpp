/*
 * Keeps one running copy per user and profile listening on a Unix socket, and has later copies
 * forward their launch to it. instance_socket_path picks a private folder and a name carrying a
 * hash of the profile. claim_single_instance, under a lock file, tries to connect. If that
 * succeeds, it sends the encoded launch and waits for a one-byte reply. If the socket is refused
 * or absent, it removes any stale socket, binds, and returns a UnixInstanceSocket. accept_launches
 * then starts a thread that accepts peers, checks their user, reads one launch, replies, and hands
 * it to the callback on that thread. close stops and joins the thread and removes the socket.
 */
#include "shell/unix/UnixInstanceSocket.h"

#include "core/AppIdentity.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace Treplinor {

namespace {

// A second copy waits this long for the running one to take its launch.
constexpr int FORWARD_TIMEOUT_SECONDS = 5;
// A peer that stops sending mid-message is dropped after this.
constexpr int RECEIVE_TIMEOUT_SECONDS = 2;
// The listener sends this after reading a complete launch, and the forwarding copy accepts nothing
// else as success.
constexpr char ACKNOWLEDGED = '1';

// Reads errno at the moment of the call, so it must come straight after the failing call.
std::string system_error(char const* what) { return std::string(what) + ": " + std::strerror(errno); }

// Owns one descriptor and closes it on destruction or reset. Moving leaves the source at -1, and
// -1 means empty.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1)
        : m_fd(fd)
    { }
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    { }
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    int get() const { return m_fd; }
    void reset()
    {
        // Safe to call twice, since the descriptor is set to -1 after closing.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// The folder holds the socket: another user able to write into it could put
// their own socket in its place.
std::optional<std::string> check_private_folder(std::filesystem::path const& folder, mode_t forbidden)
{
    struct stat status { };
    // lstat does not follow a link, so a symlink in place of the folder fails the folder test
    // below.
    if (::lstat(folder.c_str(), &status) != 0)
        return system_error(folder.c_str());
    if (!S_ISDIR(status.st_mode))
        return folder.string() + " is not a folder";
    if (status.st_uid != ::geteuid())
        return folder.string() + " belongs to another user";
    // The runtime folder forbids only group and other write; the temporary-folder fallback forbids
    // every group and other permission.
    if ((status.st_mode & forbidden) != 0)
        return folder.string() + " is writable by other users";
    return std::nullopt;
}

// FNV-1a: stable across builds, so two versions of the program agree.
std::string short_hash(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    // Emits 16 hex digits, most significant first, shifting from 60 down to 0 in steps of 4.
    for (int shift = 60; shift >= 0; shift -= 4)
        hex += DIGITS[(hash >> shift) & 0xf];
    return hex;
}

bool fill_address(std::filesystem::path const& path, sockaddr_un& address)
{
    std::string const text = path.string();
    address = {};
    address.sun_family = AF_UNIX;
    // The path plus its terminator must fit sun_path: with Linux's 108 bytes, paths up to 107
    // bytes are accepted.
    if (text.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

bool peer_is_this_user(int fd)
{
    // SO_PEERCRED gives the peer's credentials; if they cannot be read, the peer is treated as
    // another user.
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

// Sets both receive and send timeouts, so a stalled peer makes recv or send fail instead of
// blocking.
void set_receive_timeout(int fd, int seconds)
{
    timeval timeout { .tv_sec = seconds, .tv_usec = 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
}

bool send_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed peer return an error rather than raise SIGPIPE.
        auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte send or any error other than EINTR ends the attempt as failed.
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Serialises the check-and-bind of two copies started at the same moment.
class ClaimLock {
public:
    // The lock file sits beside the socket path, and O_NOFOLLOW refuses a symlink there. If the
    // open fails, no lock is taken and the claim goes on unserialised.
    explicit ClaimLock(std::filesystem::path const& socket_path)
        : m_fd(::open((socket_path.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (m_fd.get() >= 0) {
            while (::flock(m_fd.get(), LOCK_EX) != 0 && errno == EINTR) { }
        }
    }
    // Closing the descriptor drops the flock, letting a waiting copy connect to the listener now
    // in place.
    void release() { m_fd.reset(); }

private:
    FileDescriptor m_fd;
};

class UnixInstanceSocket final : public SingleInstance {
public:
    UnixInstanceSocket(FileDescriptor listener, std::filesystem::path path)
        : m_listener(std::move(listener))
        , m_path(std::move(path))
    { }
    ~UnixInstanceSocket() override { close(); }

    void accept_launches(std::function<void(ForwardedLaunch)> receive) override
    {
        // A second call is ignored while the server thread exists.
        if (m_thread.joinable())
            return;
        // The thread uses `this`, and close(), run by the destructor, joins it before any member
        // is destroyed.
        m_thread = std::thread([this, receive = std::move(receive)] { serve(receive); });
    }

    void close() override
    {
        // After the first close the listener is -1, so later calls return here.
        if (m_listener.get() < 0)
            return;
        // Wakes the blocked accept(); the thread then ends.
        ::shutdown(m_listener.get(), SHUT_RDWR);
        // The thread is joined before the socket file is removed and the listener is closed.
        if (m_thread.joinable())
            m_thread.join();
        ::unlink(m_path.c_str());
        m_listener.reset();
    }

private:
    void serve(std::function<void(ForwardedLaunch)> const& receive)
    {
        while (true) {
            // Any accept error other than EINTR or ECONNABORTED ends the thread, including the one
            // that follows shutdown.
            int fd = ::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return;
            }
            FileDescriptor peer(fd);
            // A peer of another user is closed with no reply.
            if (!peer_is_this_user(peer.get()))
                continue;
            if (auto launch = read_launch(peer.get())) {
                // The reply is sent and the peer closed before receive runs, so the forwarding
                // copy is not kept waiting on the callback. receive then runs on this thread, not
                // on the main loop.
                send_all(peer.get(), std::string_view(&ACKNOWLEDGED, 1));
                peer.reset();
                receive(std::move(*launch));
            }
        }
    }

    static std::optional<ForwardedLaunch> read_launch(int fd)
    {
        set_receive_timeout(fd, RECEIVE_TIMEOUT_SECONDS);
        ForwardedLaunchReader reader;
        std::array<char, 4096> buffer {};
        // Reads until the reader leaves NeedMore; end of stream, an error or the 2 s timeout
        // before that gives nullopt.
        while (reader.state() == ForwardedLaunchReader::State::NeedMore) {
            auto n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return std::nullopt;
            reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        }
        // Any final state other than Complete is dropped.
        if (reader.state() != ForwardedLaunchReader::State::Complete)
            return std::nullopt;
        return reader.launch();
    }

    FileDescriptor m_listener;
    std::filesystem::path m_path;
    std::thread m_thread;
};

InstanceClaim unavailable(std::string message)
{
    return InstanceClaim { InstanceClaim::Outcome::Unavailable, nullptr, std::move(message) };
}

InstanceClaim forward(FileDescriptor connection, ForwardedLaunch const& launch)
{
    auto const failed = [](std::string message) {
        return InstanceClaim { InstanceClaim::Outcome::ForwardFailed, nullptr, std::move(message) };
    };
    // The listener's owner is checked before any of the launch is sent.
    if (!peer_is_this_user(connection.get()))
        return failed("the program listening on the instance socket belongs to another user");
    auto frame = encode_forwarded_launch(launch);
    if (!frame)
        return failed("the command line is too long to forward");
    set_receive_timeout(connection.get(), FORWARD_TIMEOUT_SECONDS);
    char answer = 0;
    // Success needs the whole frame sent and exactly the one acknowledgement byte back within the
    // 5 s timeouts.
    if (!send_all(connection.get(), *frame) || ::recv(connection.get(), &answer, 1, 0) != 1 || answer != ACKNOWLEDGED)
        return failed("the running program did not take the launch");
    return InstanceClaim { InstanceClaim::Outcome::Forwarded, nullptr, {} };
}

}

std::variant<std::filesystem::path, InstanceSocketError> instance_socket_path(
    EnvironmentLookup const& environment, std::optional<std::string> const& profile)
{
    std::filesystem::path folder;
    // XDG_RUNTIME_DIR counts only when it is an absolute path.
    if (auto runtime = environment("XDG_RUNTIME_DIR"); runtime && runtime->starts_with('/')) {
        folder = *runtime;
        if (auto problem = check_private_folder(folder, S_IWGRP | S_IWOTH))
            return InstanceSocketError { *problem };
    } else {
        auto tmp = environment("TMPDIR");
        std::filesystem::path base = tmp && tmp->starts_with('/') ? *tmp : "/tmp";
        // For example, with TMPDIR unset and effective uid 1000, the folder is /tmp/ followed by
        // the package name and -1000.
        folder = base / (std::string(APP_IDENTITY.package_name) + "-" + std::to_string(::geteuid()));
        // An existing folder is accepted here; its owner and mode are checked next.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return InstanceSocketError { system_error(folder.c_str()) };
        if (auto problem = check_private_folder(folder, S_IRWXG | S_IRWXO))
            return InstanceSocketError { *problem };
    }
    std::string name(APP_IDENTITY.package_name);
    if (profile) {
        std::error_code error;
        // If canonicalising fails, the profile text is hashed as given.
        auto absolute = std::filesystem::weakly_canonical(*profile, error);
        std::string folder_text = error ? *profile : absolute.string();
        // "data" and "data/" are the same profile.
        while (folder_text.size() > 1 && folder_text.ends_with('/'))
            folder_text.pop_back();
        // For example, profiles "data" and "data/" canonicalise alike and both give the package
        // name, a dash, 16 hex digits, then .sock.
        name += "-" + short_hash(folder_text);
    }
    return folder / (name + ".sock");
}

InstanceClaim claim_single_instance(std::filesystem::path const& socket_path, ForwardedLaunch const& launch)
{
    sockaddr_un address;
    // The address is checked before the lock, so a path that is too long takes no lock.
    if (!fill_address(socket_path, address))
        return unavailable(socket_path.string() + ": path too long for a socket");

    // The lock covers connect, stale removal, bind and listen. It is released early only when
    // forwarding, and otherwise when it goes out of scope on return.
    ClaimLock lock(socket_path);
    FileDescriptor connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (connection.get() < 0)
        return unavailable(system_error("socket"));
    // A successful connect means a copy is listening.
    if (::connect(connection.get(), reinterpret_cast<sockaddr const*>(&address), sizeof(address)) == 0) {
        lock.release();
        return forward(std::move(connection), launch);
    }
    // ECONNREFUSED means a socket file with no listener and ENOENT means no file; both lead on to
    // binding, while any other error gives up.
    if (errno != ECONNREFUSED && errno != ENOENT)
        return unavailable(system_error(socket_path.c_str()));

    // Left behind by a copy that ended without removing it.
    struct stat status { };
    // Only a socket is removed; anything else at that path makes the claim unavailable.
    if (::lstat(socket_path.c_str(), &status) == 0) {
        if (!S_ISSOCK(status.st_mode))
            return unavailable(socket_path.string() + " exists and is not a socket");
        ::unlink(socket_path.c_str());
    }
    FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (listener.get() < 0)
        return unavailable(system_error("socket"));
    if (::bind(listener.get(), reinterpret_cast<sockaddr const*>(&address), sizeof(address)) != 0)
        return unavailable(system_error(socket_path.c_str()));
    ::chmod(socket_path.c_str(), 0600);
    // The socket file is already restricted to its owner before listening begins.
    if (::listen(listener.get(), SOMAXCONN) != 0)
        return unavailable(system_error("listen"));
    // The listener accepts nobody until accept_launches starts the thread; pending connections
    // wait in the backlog.
    return InstanceClaim { InstanceClaim::Outcome::Primary,
        std::make_unique<UnixInstanceSocket>(std::move(listener), socket_path), {} };
}

}
