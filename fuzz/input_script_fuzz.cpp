// The input script on arbitrary text: a script or one error naming the line, never a crash; a script
// that parses plays into the input without a surprise (times in order, values in range).

#include "fuzz_support.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::quietLogs();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	auto parsed = platform::InputScript::parse(fuzz::text(data, size), "fuzz");
	if (!parsed.script) {
		fuzz::check(parsed.error.find("fuzz line ") == 0, "an error names the line");
		return 0;
	}
	double last = 0.0;
	for (const auto& event : parsed.script->events()) {
		fuzz::check(std::isfinite(event.time) && event.time >= last, "times are finite and never go back");
		fuzz::check(std::isfinite(event.value) && std::fabs(event.value) <= 1.0f, "axis values lie in [-1, 1]");
		fuzz::check(std::isfinite(event.position.x) && std::isfinite(event.position.y), "positions are finite");
		last = event.time;
	}
	// Every path names an object at the window's centre here; the game's interface answers in play.
	parsed.script->setTapResolver(
		[](std::string_view, std::string&) -> std::optional<platform::Vec2> { return platform::Vec2(270.0f, 480.0f); });
	platform::Input input;
	input.beginFrame();
	parsed.script->feedDue(last, input);
	fuzz::check(!parsed.script->error() && parsed.script->pending() == 0, "every event is fed by its time");
	return 0;
}
