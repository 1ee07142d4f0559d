/*
 * Registers LanguageTextLocalizer and its three settings by name with the platform's kind
 * registry, through a namespace-scope constant built during static initialisation, so nothing has
 * to call this code.
 */
#include "core/language/language_key_field.h"
#include "core/language/language_text_localizer.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/text/ui_text.h"

namespace {

using platform::field;

const platform::RegisterKind<LanguageTextLocalizer>
	kLanguageTextLocalizer("LanguageTextLocalizer", {
														field("text", &LanguageTextLocalizer::text),
														field("key", &LanguageTextLocalizer::key),
														field("addedString", &LanguageTextLocalizer::addedString),
													});

} // namespace
