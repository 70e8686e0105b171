/*
 * Registers the updater commands, which share an UpdateService, the resource table, the task
 * runner and the page. check posts a task that looks for a release and, when one is found, stores
 * it in an UpdateRecord and answers its resource id with the version details. download and
 * download_and_install find the record by id, then post a download that reports Started, batched
 * Progress and Finished on the page's channel. The first keeps the verified package in the record
 * and the second installs it at once; install later takes the kept package from the record.
 */
#include "bridge/UpdaterCommands.h"

#include "bridge/RejectArgument.h"
#include "core/CommandArguments.h"

#include <memory>
#include <mutex>
#include <utility>

namespace Treplinor {

namespace {

using nlohmann::json;

// The release is fixed at creation, while the package is set later by a download task and read by
// install, so both go through the record's own mutex.
class UpdateRecord final : public Resource {
public:
    explicit UpdateRecord(UpdateRelease release)
        : release(std::move(release))
    { }

    void keep(VerifiedPackage package)
    {
        std::lock_guard lock(m_mutex);
        // A later download replaces the kept package, while an install already holding the old
        // pointer keeps using that one.
        m_package = std::make_shared<VerifiedPackage const>(std::move(package));
    }
    std::shared_ptr<VerifiedPackage const> package()
    {
        std::lock_guard lock(m_mutex);
        return m_package;
    }

    UpdateRelease const release;

private:
    std::mutex m_mutex;
    std::shared_ptr<VerifiedPackage const> m_package;
};

// An absent text is sent as JSON null.
json optional_text(std::optional<std::string> const& text) { return text ? json(*text) : json(nullptr); }

json update_answer(std::uint32_t rid, UpdateRelease const& release, std::string const& current_version)
{
    return {
        { "rid", rid },
        { "version", release.version },
        { "currentVersion", current_version },
        { "date", optional_text(release.pub_date) },
        { "body", optional_text(release.notes) },
        { "rawJson", release.raw },
    };
}

// The record named by the call's "rid", or a rejection sent.
std::shared_ptr<UpdateRecord> find_record(
    json const& args, std::string_view command, ResourceTable& resources, Reply const& reply)
{
    auto rid = read_int64_argument(args, command, "rid");
    if (rejected(rid, reply))
        return nullptr;
    auto const id = std::get<std::int64_t>(rid);
    // Ids outside 0 to UINT32_MAX, and resources of another kind, both count as missing and get
    // the same rejection.
    auto record = id < 0 || id > UINT32_MAX ? nullptr : resources.get<UpdateRecord>(static_cast<std::uint32_t>(id));
    if (!record)
        reply(Rejection { "resource id " + std::to_string(id) + " is invalid" });
    return record;
}

// Chunks are reported in batches of at least this many bytes (and the rest
// before "Finished"): a 64 MiB package in 16 KiB reads would otherwise post
// some 4000 messages to the page.
constexpr std::size_t PROGRESS_BATCH_BYTES = std::size_t { 256 } * 1024;

// The download calls these on its one worker thread, in order.
DownloadProgress channel_progress(PageDispatcher& page, std::uint64_t channel)
{
    // The unreported byte count lives in a shared pointer, since the chunk and finished callbacks
    // outlive this function and must share it.
    auto pending = std::make_shared<std::size_t>(0);
    auto report = [&page, channel](std::size_t length) {
        page.dispatch(channel, { { "event", "Progress" }, { "data", { { "chunkLength", length } } } });
    };
    return {
        .started =
            [&page, channel](std::optional<std::uint64_t> length) {
                page.dispatch(channel,
                    { { "event", "Started" },
                        { "data", { { "contentLength", length ? json(*length) : json(nullptr) } } } });
            },
        .chunk =
            [pending, report](std::size_t length) {
                *pending += length;
                // With 16 KiB chunks, the sixteenth chunk brings the count to 262144, which is
                // reported before the count restarts from zero.
                if (*pending >= PROGRESS_BATCH_BYTES)
                    report(std::exchange(*pending, 0));
            },
        .finished =
            [&page, channel, pending, report] {
                // Leftover bytes are flushed before Finished: a download 10 KiB past a whole batch
                // reports 10240 here.
                if (*pending > 0)
                    report(std::exchange(*pending, 0));
                page.dispatch(channel, { { "event", "Finished" } });
            },
    };
}

void reply_outcome(std::optional<UpdateError> const& error, Reply const& reply)
{
    if (error)
        reply(Rejection { error->text });
    else
        reply(json(nullptr));
}

void add_check(CommandRouter& router, UpdaterServices services)
{
    router.add_platform_command("updater", "check", [services](json const& args, Reply reply) {
        // The time-out comes as {"timeout": ms}, or as the bare number.
        auto timeout = args.is_number()
            ? read_optional_milliseconds_argument({ { "timeout", args } }, "check", "timeout")
            : read_optional_milliseconds_argument(args, "check", "timeout");
        if (rejected(timeout, reply))
            return;
        services.tasks.post([services, timeout = std::get<0>(timeout), reply = std::move(reply)] {
            auto outcome = services.updates.check(timeout);
            if (auto* error = std::get_if<UpdateError>(&outcome)) {
                reply(Rejection { error->text });
                return;
            }
            auto& release = std::get<std::optional<UpdateRelease>>(outcome);
            if (!release) {
                reply(json(nullptr));
                return;
            }
            // The release is copied for the answer before it is moved into the record.
            auto answer_release = *release;
            // A record is added only when a release was found, and it stays until the page closes
            // its id.
            auto rid = services.resources.add(std::make_shared<UpdateRecord>(std::move(*release)));
            reply(update_answer(rid, answer_release, services.updates.current_version()));
        });
    });
}

void add_downloads(CommandRouter& router, UpdaterServices services)
{
    // `download_only` keeps the verified package in the record for "install".
    auto download = [services](std::string_view command, bool download_only) {
        return [services, command, download_only](json const& args, Reply reply) {
            auto channel = read_channel_argument(args, command, "onEvent");
            auto timeout = read_optional_milliseconds_argument(args, command, "timeout");
            if (rejected(channel, reply) || rejected(timeout, reply))
                return;
            // The record is looked up before the task is posted, and the task holds its own shared
            // pointer, so closing the id mid-download does not destroy the record.
            auto record = find_record(args, command, services.resources, reply);
            if (!record)
                return;
            services.tasks.post([services, record, download_only, channel = std::get<0>(channel),
                                    timeout = std::get<0>(timeout), reply = std::move(reply)] {
                auto package
                    = services.updates.download(record->release, channel_progress(services.page, channel), timeout);
                if (auto* error = std::get_if<UpdateError>(&package)) {
                    reply(Rejection { error->text });
                    return;
                }
                // The package is kept for install; the reply is null once it is stored.
                if (download_only) {
                    record->keep(std::get<VerifiedPackage>(std::move(package)));
                    reply(json(nullptr));
                    return;
                }
                reply_outcome(services.updates.install(std::get<VerifiedPackage>(package)), reply);
            });
        };
    };
    router.add_platform_command("updater", "download_and_install", download("download_and_install", false));
    router.add_platform_command("updater", "download", download("download", true));

    router.add_platform_command("updater", "install", [services](json const& args, Reply reply) {
        auto record = find_record(args, "install", services.resources, reply);
        if (!record)
            return;
        auto package = record->package();
        // Install before a finished download is rejected.
        if (!package) {
            reply(Rejection { "the update has not been downloaded yet" });
            return;
        }
        // The task captures this package, so a later download that replaces the kept one does not
        // change what is installed.
        services.tasks.post([services, package, reply = std::move(reply)] {
            reply_outcome(services.updates.install(*package), reply);
        });
    });
}

}

void add_updater_commands(CommandRouter& router, UpdaterServices services)
{
    add_check(router, services);
    add_downloads(router, services);
}

}
