/*
 * Records lifecycle hooks as text so that tests can check which ran and in what order; probes
 * sharing one journal interleave there in call order, told apart by name.
 */
#pragma once

#include "platform/scene/object.h"

#include <string>
#include <vector>

// A component that writes each hook it receives into a shared journal as "<name>.<hook>".
class LifecycleProbe : public platform::Component {
public:
	LifecycleProbe(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	void awake() override { note("awake"); }
	void onEnable() override { note("enable"); }
	void start() override { note("start"); }
	void fixedUpdate() override { note("fixed"); }
	void update() override { note("update"); }
	void lateUpdate() override { note("late"); }
	void onDisable() override { note("disable"); }
	void onDestroy() override { note("destroy"); }

private:
	void note(const char* hook) { m_journal.push_back(m_name + "." + hook); }
	// Held, not owned: the journal must outlive the probe, and a clone writes to the same one.
	std::vector<std::string>& m_journal;
	std::string m_name;
};
