#pragma once
// The conversion run: every task of the list, in order, through the encoder, with the
// progress bars, the timer and the completion actions. One call from the Start
// handler that returns when the batch has ended; the window stays alive because the
// run pumps the event queue while it waits.
#include <string>

class TMainForm;

// `options` is the batch's option text (empty, or beginning with a blank).
void RunConversion(TMainForm& form, const std::string& options);
