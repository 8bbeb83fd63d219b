/*
 * Sends trace text to the window registered on each channel, keeps the trace mask, and reports
 * internal errors to the user. All of this state lives in the trace part of the environment
 * context. Text sent to a channel before RegisterTraceChannel, or after its window is
 * unregistered, is dropped.
 */
#include "framework/environment/trace.h"

#include "common/format.h"
#include "framework/environment/envcontext.h"

namespace panolcd {
namespace {

TraceChannel& Channel(int channel) {
    auto& channels = EnvCtx().trace.channels;
    if (channel < 0 || channel >= static_cast<int>(channels.size()))
        channel = 0;
    return channels[static_cast<std::size_t>(channel)];
}

void Send(int channel, int message, std::string_view text) {
    const TraceChannel& target = Channel(channel);
    if (!target.enabled || !target.window)
        return;
    // Both the text and the caller's view are cut to kTraceTextMax before they reach the window.
    const std::string cut(text.substr(0, kTraceTextMax));
    target.window->HandleTraceMessage(message, &cut);
}

// Czech short date and long time, as the terminal's tools print them.
std::string NowText() {
    const LocalDateTime t = EnvCtx().clock->Now();
    // The day, month and hour are not padded, while the minutes and seconds always have two
    // digits.
    return Format("%d.%d.%d %d:%.2d:%.2d", {t.day, t.month, t.year, t.hour, t.minute, t.second});
}

} // namespace

void TraceWrite(int channel, std::string_view text) {
    Send(channel, WM_TRACEWRITE, text);
}

void TraceLine(int channel, std::string_view text) {
    Send(channel, WM_TRACELINE, text);
}

void TraceError(int channel, std::string_view text) {
    const std::string line = "[" + NowText() + "]!Error-" + std::string(text);
    // The date prefix counts against the limit, so a long text loses its tail.
    TraceLine(channel, std::string_view(line).substr(0, kTraceTextMax));
}

std::uint32_t TraceMask() {
    return EnvCtx().trace.mask;
}

void SetTraceMask(std::uint32_t mask) {
    EnvCtx().trace.mask = mask;
}

bool TraceEnabled(std::uint32_t bits) {
    // Every requested bit must be set. With mask 0b0110, bits 0b0010 give true, 0b0011 give false,
    // and 0 always gives false.
    return bits != 0 && (EnvCtx().trace.mask & bits) == bits;
}

void RegisterTraceChannel(int channel, TraceChannelWindow* window) {
    TraceChannel& target = Channel(channel);
    target.enabled = true;
    target.window = window;
}

void UnregisterTraceChannel(int channel, const TraceChannelWindow* window) {
    TraceChannel& target = Channel(channel);
    // Only the window that registered may clear the channel, so a later registration is not undone
    // by an older window. The enabled flag stays set.
    if (target.window == window)
        target.window = nullptr;
}

void ReportInternalError(std::string_view text) {
    EnvironmentContext& ctx = EnvCtx();
    if (ctx.trace.silenced)
        return;
    ctx.user->Beep();
    const MsgResult answer =
        ctx.user->ShowMessage(MsgKind::Error, MsgButtons::AbortRetryIgnore, MsgDefault::First,
                              ctx.settings.exePath, std::string(text.substr(0, kTraceTextMax)));
    // Retry only returns. Abort queues the main window's close. Ignore silences every later report
    // for the run.
    if (answer == MsgResult::Abort)
        ctx.user->RequestAppClose();
    else if (answer == MsgResult::Ignore)
        ctx.trace.silenced = true;
}

std::string MemoryReportText() {
    return "ViewFreeMem not implem.";
}

} // namespace panolcd
