/*
 * Tests the single-instance channel, through which a second copy of the program hands its launch
 * (arguments and working folder) to the first over a Unix socket. The framing tests encode a
 * launch and feed it to ForwardedLaunchReader whole, byte by byte, or as hand-built malformed
 * frames. The socket tests claim an instance on a path inside a fresh temporary folder. They then
 * check forwarding, waiting on a primary that does not yet accept launches, taking over a stale
 * socket, and how the socket path is chosen from the environment and the data folder.
 */
#include "core/ForwardedLaunch.h"
#include "shell/unix/UnixInstanceSocket.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace Treplinor;
using State = ForwardedLaunchReader::State;

TEST(ForwardedLaunchFramingTest, RoundTripsWhetherTheBytesComeAtOnceOrOneByOne)
{
    // Holds a plus sign, non-ASCII text and an empty argument, none of which may be altered or
    // dropped on the way.
    ForwardedLaunch const launch { { "treplinor://auth?token=a+b", "Factură ✓.pdf", "" }, "/home/ana" };
    auto frame = encode_forwarded_launch(launch);
    ASSERT_TRUE(frame);

    ForwardedLaunchReader whole;
    EXPECT_EQ(whole.feed(*frame), State::Complete);
    EXPECT_EQ(whole.launch(), launch);

    ForwardedLaunchReader trickled;
    // Feeds all but the last byte one at a time. Each partial feed must answer NeedMore and only
    // the final byte completes, so the reader must buffer across calls.
    for (std::size_t i = 0; i + 1 < frame->size(); ++i)
        ASSERT_EQ(trickled.feed(frame->substr(i, 1)), State::NeedMore) << i;
    EXPECT_EQ(trickled.feed(frame->substr(frame->size() - 1)), State::Complete);
    EXPECT_EQ(trickled.launch(), launch);
}

std::string framed(std::string const& body)
{
    // Writes the body length as four bytes, most significant first, then the body. For example, a
    // 2-byte body gets the prefix 00 00 00 02.
    auto n = static_cast<std::uint32_t>(body.size());
    return std::string { static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
        static_cast<char>(n) }
    + body;
}

TEST(ForwardedLaunchFramingTest, RefusesOversizedAndMalformedFrames)
{
    // A single argument as long as the whole limit, so the encoded launch cannot fit and encoding
    // returns nothing.
    EXPECT_FALSE(encode_forwarded_launch({ { std::string(MAX_FORWARDED_LAUNCH_BYTES, 'x') }, "/" }));

    // A bare length prefix, a JSON array instead of an object, a non-string argument, a missing
    // cwd, text that is not JSON, and a valid body followed by extra bytes. Each must give Invalid
    // rather than NeedMore.
    for (std::string const& bad :
        { std::string("\x7f\0\0\0", 4), framed("[]"), framed("{\"arguments\":[1],\"cwd\":\"/\"}"),
            framed("{\"arguments\":[]}"), framed("not json"), framed("{\"arguments\":[],\"cwd\":\"/\"}") + "extra" }) {
        ForwardedLaunchReader reader;
        // Printed from byte 4 on, skipping the binary length prefix.
        EXPECT_EQ(reader.feed(bad), State::Invalid) << bad.substr(4);
    }
}

// Each test gets its own temporary folder and a socket path inside it, removed afterwards.
class InstanceSocketTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "treplinor-instance-XXXXXX").string();
        // mkdtemp creates the folder and writes its name over the XXXXXX in place, so pattern then
        // holds the real path.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        m_folder = pattern;
        m_socket = m_folder / "treplinor-desktop.sock";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The lookup answers only the given variables, so tests control the environment without
    // touching the process's own.
    EnvironmentLookup environment(std::map<std::string, std::string> values)
    {
        return [values](char const* name) -> std::optional<std::string> {
            if (auto found = values.find(name); found != values.end())
                return found->second;
            return std::nullopt;
        };
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_socket;
};

TEST_F(InstanceSocketTest, ASecondCopyForwardsItsLaunchToTheFirst)
{
    auto first = claim_single_instance(m_socket, { { "first" }, "/" });
    ASSERT_EQ(first.outcome, InstanceClaim::Outcome::Primary) << first.error;
    // The socket file is readable and writable by its owner alone.
    EXPECT_EQ(std::filesystem::status(m_socket).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<ForwardedLaunch> received;
    // The callback may run on a thread other than the test's, hence the mutex and condition
    // variable around the received list.
    first.instance->accept_launches([&](ForwardedLaunch launch) {
        std::lock_guard lock(mutex);
        received.push_back(std::move(launch));
        arrived.notify_all();
    });

    ForwardedLaunch const second { { "treplinor://auth?token=abc" }, "/home/ana" };
    auto forwarded = claim_single_instance(m_socket, second);
    EXPECT_EQ(forwarded.outcome, InstanceClaim::Outcome::Forwarded) << forwarded.error;
    // A forwarded claim carries no instance object.
    EXPECT_FALSE(forwarded.instance);

    // A peer that sends garbage is dropped and the channel keeps serving.
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address { .sun_family = AF_UNIX, .sun_path = {} };
        // The copy stops one short of sun_path's size, so the zero-initialised array keeps its
        // terminating zero.
        m_socket.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
        // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE in the test. The
        // four bytes are not a valid frame.
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::send(fd, "\xff\xff\xff\xff", 4, MSG_NOSIGNAL);
        ::close(fd);
    }
    // A third launch after the garbage still forwards, which shows the listener survived the bad
    // peer.
    EXPECT_EQ(claim_single_instance(m_socket, { { "third" }, "/" }).outcome, InstanceClaim::Outcome::Forwarded);

    std::unique_lock lock(mutex);
    // Waits up to five seconds for two launches, from the second and third claims; the garbage
    // peer must add nothing.
    ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(5), [&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], second);
    EXPECT_EQ(received[1].arguments, std::vector<std::string> { "third" });
    lock.unlock();

    // Closed: the socket is gone and the next start is primary again.
    first.instance->close();
    // Closing removes the socket file, so the next claim finds nothing and becomes primary.
    EXPECT_FALSE(std::filesystem::exists(m_socket));
    EXPECT_EQ(claim_single_instance(m_socket, { {}, "/" }).outcome, InstanceClaim::Outcome::Primary);
}

TEST_F(InstanceSocketTest, ALaunchWaitsForAFirstCopyThatIsStillStarting)
{
    auto first = claim_single_instance(m_socket, { { "first" }, "/" });
    ASSERT_EQ(first.outcome, InstanceClaim::Outcome::Primary) << first.error;

    // The first copy takes launches only once its window exists; the second
    // waits for that answer instead of giving up or starting a window of its own.
    ForwardedLaunch const second { { "treplinor://auth?token=early" }, "/" };
    // Run on another thread because the claim blocks until the primary starts accepting.
    auto forwarding = std::async(std::launch::async, [&] { return claim_single_instance(m_socket, second); });
    // After 1.5 seconds the claim must still be pending, neither failed nor turned primary.
    EXPECT_EQ(forwarding.wait_for(std::chrono::milliseconds(1500)), std::future_status::timeout);

    std::promise<ForwardedLaunch> received;
    // Accepting releases the waiting claim, which must then report Forwarded and deliver the
    // launch unchanged.
    first.instance->accept_launches([&](ForwardedLaunch launch) { received.set_value(std::move(launch)); });
    EXPECT_EQ(forwarding.get().outcome, InstanceClaim::Outcome::Forwarded);
    EXPECT_EQ(received.get_future().get(), second);
}

TEST_F(InstanceSocketTest, ASocketNobodyListensOnIsReplaced)
{
    {
        // Bound but never listening: what a crashed copy leaves behind.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address { .sun_family = AF_UNIX, .sun_path = {} };
        m_socket.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
        // Leaves a socket file bound with no listener; the claim must find that nobody answers and
        // take the path over.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
    }
    auto claim = claim_single_instance(m_socket, { {}, "/" });
    EXPECT_EQ(claim.outcome, InstanceClaim::Outcome::Primary) << claim.error;

    // A plain file in its place is not deleted.
    auto other = m_folder / "not-a-socket";
    std::ofstream(other) << "data";
    // Unavailable rather than Primary: a path that is not a socket is neither replaced nor
    // claimed.
    EXPECT_EQ(claim_single_instance(other, { {}, "/" }).outcome, InstanceClaim::Outcome::Unavailable);
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(InstanceSocketTest, TheFolderMustBePrivateToTheUser)
{
    ::chmod(m_folder.c_str(), 0700);
    // With XDG_RUNTIME_DIR at a folder of mode 0700, the socket goes directly into it.
    auto path = instance_socket_path(environment({ { "XDG_RUNTIME_DIR", m_folder.string() } }), std::nullopt);
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(path));
    EXPECT_EQ(std::get<std::filesystem::path>(path), m_folder / "treplinor-desktop.sock");

    ::chmod(m_folder.c_str(), 0777);
    // Once that folder is open to everyone, it is refused with an error instead of a path.
    EXPECT_TRUE(std::holds_alternative<InstanceSocketError>(
        instance_socket_path(environment({ { "XDG_RUNTIME_DIR", m_folder.string() } }), std::nullopt)));
    ::chmod(m_folder.c_str(), 0700);

    // Without a runtime folder: a private one of the user's under TMPDIR,
    // and refused when someone made it open to others.
    auto fallback = instance_socket_path(environment({ { "TMPDIR", m_folder.string() } }), std::nullopt);
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(fallback));
    // The fallback puts the socket in a subfolder of TMPDIR made for the user with mode 0700.
    auto const private_folder = std::get<std::filesystem::path>(fallback).parent_path();
    EXPECT_EQ(std::filesystem::status(private_folder).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_all);
    ::chmod(private_folder.c_str(), 0755);
    // After widening that subfolder to 0755, it is refused rather than repaired.
    EXPECT_TRUE(std::holds_alternative<InstanceSocketError>(
        instance_socket_path(environment({ { "TMPDIR", m_folder.string() } }), std::nullopt)));
}

TEST_F(InstanceSocketTest, AnotherDataFolderIsAnotherInstance)
{
    ::chmod(m_folder.c_str(), 0700);
    auto const env = environment({ { "XDG_RUNTIME_DIR", m_folder.string() } });
    // Each data folder gets its own socket path. A trailing slash gives the same path, and no data
    // folder gives yet another.
    auto a = std::get<std::filesystem::path>(instance_socket_path(env, "/data/a"));
    auto b = std::get<std::filesystem::path>(instance_socket_path(env, "/data/b"));
    EXPECT_NE(a, b);
    EXPECT_EQ(a, std::get<std::filesystem::path>(instance_socket_path(env, "/data/a/")));
    EXPECT_NE(a, std::get<std::filesystem::path>(instance_socket_path(env, std::nullopt)));
}

}
