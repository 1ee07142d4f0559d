// The console's Dear ImGui window; the rest of the console is in console.cpp.

#include "platform/services/console.h"

#include <imgui/imgui.h>

#include <cstring>

namespace platform {

namespace {

ImVec4 levelColour(LogLevel level) {
	switch (level) {
		case LogLevel::Warning:
			return {1.0f, 0.85f, 0.35f, 1.0f};
		case LogLevel::Error:
			return {1.0f, 0.45f, 0.4f, 1.0f};
		case LogLevel::Info:
			break;
	}
	return {0.9f, 0.9f, 0.9f, 1.0f};
}

} // namespace

void DebugConsole::drawWindow() {
	// Without a current ImGui context, as in a headless run, even an open console draws nothing.
	if (!m_open || ImGui::GetCurrentContext() == nullptr) {
		return;
	}
	ImGui::SetNextWindowSize(ImVec2(480.0f, 360.0f), ImGuiCond_FirstUseEver);
	if (!ImGui::Begin("Console", &m_open)) {
		// ImGui requires End for every Begin, also when Begin returns false for a collapsed
		// window.
		ImGui::End();
		return;
	}
	if (ImGui::Button("Clear")) {
		clear();
	}
	ImGui::SameLine();
	static constexpr const char* kLevelNames[3] = {"Info", "Warning", "Error"};
	// The index is both the label's position and the LogLevel value, so kLevelNames must keep the
	// enum's order.
	for (int i = 0; i < 3; ++i) {
		bool shown = levelShown(static_cast<LogLevel>(i));
		if (ImGui::Checkbox(kLevelNames[i], &shown)) {
			setLevelShown(static_cast<LogLevel>(i), shown);
		}
		ImGui::SameLine();
	}
	ImGui::Checkbox("Follow", &m_scrollToEnd);
	if (ImGui::InputText("Filter", m_filterBuffer, sizeof(m_filterBuffer))) {
		setFilter(std::string(m_filterBuffer, strnlen(m_filterBuffer, sizeof(m_filterBuffer))));
	}
	ImGui::Separator();
	ImGui::BeginChild("lines", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_HorizontalScrollbar);
	// visibleLines returns copies, so the console's mutex is not held while drawing and other
	// threads can go on adding lines.
	for (const ConsoleLine& line : visibleLines()) {
		ImGui::PushStyleColor(ImGuiCol_Text, levelColour(line.level));
		ImGui::TextUnformatted(line.text.c_str(), line.text.c_str() + line.text.size());
		ImGui::PopStyleColor();
	}
	// Follows new lines only while the view is already at the bottom; scrolling up holds the
	// position until the user returns to the end.
	if (m_scrollToEnd && ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) {
		ImGui::SetScrollHereY(1.0f);
	}
	ImGui::EndChild();
	ImGui::End();
}

} // namespace platform
