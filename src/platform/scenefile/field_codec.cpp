/*
 * Turns parsed JSON into field values, or into one error with the path where it arose. A record is
 * matched against its declared fields, and each field's codec may come back here for number lists,
 * references or nested records. The same route serves a checking pass, where output pointers are
 * null and references are merely looked up, and a building pass that writes values. Failures
 * travel as false or an empty result, with the message kept in the FieldContext.
 */
#include "platform/scenefile/field_codec.h"

#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace platform {

// Returning false lets a reader report and give up in one statement.
bool FieldContext::fail(const std::string& path, std::string problem) {
	if (!m_failed) {
		m_failed = true;
		m_errorPath = path;
		m_errorProblem = std::move(problem);
	}
	return false;
}

namespace detail {

std::string childPath(const std::string& path, std::string_view key) {
	return path.empty() ? std::string(key) : path + "/" + std::string(key);
}

std::string indexPath(const std::string& path, std::size_t index) {
	return path + "[" + std::to_string(index) + "]";
}

std::string describeValue(const nlohmann::json& value) {
	constexpr std::size_t kLongest = 40;
	std::string text;
	switch (value.type()) {
		case nlohmann::json::value_t::object:
			return "an object";
		case nlohmann::json::value_t::array:
			return "a list of " + std::to_string(value.size());
		default:
			// Invalid UTF-8 in a string is replaced rather than thrown.
			text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
	}
	// The limit applies to the dumped text, quotes included: 50 bytes become the first 40 plus
	// three dots.
	if (text.size() > kLongest) {
		text = text.substr(0, kLongest) + "...";
	}
	return text;
}

// On failure `out` may be partly filled, so the vector codecs pass a local array and copy it after
// success.
bool readNumbers(const nlohmann::json& node, float* out, std::size_t count) {
	if (!node.is_array() || node.size() != count) {
		return false;
	}
	for (std::size_t i = 0; i < count; ++i) {
		if (!node[i].is_number()) {
			return false;
		}
		const double value = node[i].get<double>();
		// Tested before the cast, because converting a double outside float's range is undefined;
		// 1e39 is refused here.
		if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
			return false;
		}
		out[i] = static_cast<float>(value);
	}
	return true;
}

std::optional<ReferenceSpec> readReferenceSpec(const nlohmann::json& node, FieldContext& ctx, const std::string& path,
											   bool& isNull) {
	isNull = node.is_null();
	// Null gives an empty result without an error, so callers must test `isNull` before treating
	// nullopt as failure.
	if (isNull) {
		return std::nullopt;
	}
	const char* shape = "must be {\"object\": \"path\"}, {\"template\": \"path\"} or null";
	// Exactly one key, so begin() below is the whole object and naming both targets is refused.
	if (!node.is_object() || node.size() != 1) {
		ctx.fail(path, std::string(shape) + ", not " + describeValue(node));
		return std::nullopt;
	}
	const auto entry = node.begin();
	const std::string key = entry.key();
	const nlohmann::json& value = entry.value();
	ReferenceSpec spec;
	if (key == "object") {
		spec.target = ReferenceSpec::Target::Object;
	} else if (key == "template") {
		spec.target = ReferenceSpec::Target::Template;
	} else {
		ctx.fail(path, std::string(shape) + ", not a key \"" + key + "\"");
		return std::nullopt;
	}
	if (!value.is_string()) {
		ctx.fail(path, "the " + key + " path must be a string, not " + describeValue(value));
		return std::nullopt;
	}
	spec.path = value.get<std::string>();
	return spec;
}

GameObject* resolveReference(const ReferenceSpec& spec, FieldContext& ctx, const std::string& path,
							 const std::function<bool(const Component&)>* isWanted) {
	// Checking returns nullptr for good and bad references alike; the caller tells them apart
	// through ctx.failed().
	if (!ctx.applying()) {
		if (std::string problem = ctx.resolver().check(spec, isWanted); !problem.empty()) {
			ctx.fail(path, problem);
		}
		return nullptr;
	}
	std::string problem;
	GameObject* object = ctx.resolver().resolve(spec, problem);
	if (object == nullptr) {
		ctx.fail(path, problem.empty() ? "refers to nothing" : problem);
	}
	return object;
}

bool readRecord(const nlohmann::json& node, void* record, const std::vector<FieldDecl>& fields, FieldContext& ctx,
				const std::string& path) {
	if (!node.is_object()) {
		return ctx.fail(path, "must be an object of named fields, not " + describeValue(node));
	}
	// Unknown keys are refused before any field is read, so a misspelt name leaves the record
	// untouched.
	for (const auto& [key, value] : node.items()) {
		const bool known =
			std::any_of(fields.begin(), fields.end(), [&](const FieldDecl& f) { return f.name() == key; });
		if (!known) {
			std::string names;
			for (const FieldDecl& candidate : fields) {
				names += (names.empty() ? "" : ", ") + candidate.name();
			}
			return ctx.fail(childPath(path, key), "is not a field here (fields: " + names + ")");
		}
	}
	// In declaration order, so that a field may rely on the ones declared before it.
	for (const FieldDecl& field : fields) {
		const auto it = node.find(field.name());
		// An absent field keeps its current value. Fields read before a failing one stay written.
		if (it != node.end() && !field.read(*it, record, ctx, childPath(path, field.name()))) {
			return false;
		}
	}
	return true;
}

void remapRecord(void* record, const std::vector<FieldDecl>& fields, const CloneMap& map) {
	for (const FieldDecl& field : fields) {
		field.remap(record, map);
	}
}

} // namespace detail

} // namespace platform
