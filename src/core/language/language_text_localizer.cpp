/*
 * Fetches one label's line from the manager and sets it; without a label or a manager it logs and
 * leaves.
 */
#include "core/language/language_text_localizer.h"

#include "core/language/language_manager.h"
#include "platform/base/log.h"
#include "platform/ui/text/ui_text.h"

void LanguageTextLocalizer::Localize() {
	platform::Text* label = text.get();
	if (label == nullptr) {
		platform::logError("Localization text null");
		return;
	}
	const LanguageManager* manager = LanguageManager::instance.get();
	if (manager == nullptr) {
		platform::logWarning("LanguageTextLocalizer: no LanguageManager to localise with");
		return;
	}
	// The suffix is joined after any Arabic reversal, so it keeps its own character order.
	label->setText(manager->GetLocalizedText(key) + addedString);
	label->setFont(LanguageManager::currentLanguage.font);
}
