// The browser's side of the voice (web_speech_output.cpp): the browser's speech synthesis, with
// the first of its voices that speaks the phrase's language. Browsers list their voices a moment
// after the page asks (the "voiceschanged" event): a phrase said before that waits for the list,
// a second at most. A language the browser has no voice for stays silent; the game is told of it
// once (numberpath_speech_take_unvoiced), and says so in its log.
mergeInto(LibraryManager.library, {
  $NumberPathSpeech: {
    state: null,
    // How long a phrase waits for the browser's list of voices.
    listWait: 1000,
    start: function () {
      var synth = typeof speechSynthesis === 'object' && typeof SpeechSynthesisUtterance === 'function'
        ? speechSynthesis : null;
      var state = NumberPathSpeech.state = {
        synth: synth, listed: false, waiting: null, timer: 0, unvoiced: [], told: {},
      };
      if (!synth) return;
      var listed = function () {
        if (synth.getVoices().length === 0) return;
        state.listed = true;
        NumberPathSpeech.sayWaiting();
      };
      if (synth.addEventListener) synth.addEventListener('voiceschanged', listed);
      listed();
    },
    // The voice for a language ("tr", "en"): the first whose own language is that one.
    voiceFor: function (language) {
      var voices = NumberPathSpeech.state.synth.getVoices();
      for (var i = 0; i < voices.length; ++i) {
        if (String(voices[i].lang).replace('_', '-').split('-')[0].toLowerCase() === language) return voices[i];
      }
      return null;
    },
    unvoiced: function (language) {
      var state = NumberPathSpeech.state;
      if (state.told[language]) return;
      state.told[language] = true;
      state.unvoiced.push(language);
    },
    speak: function (text, language) {
      var state = NumberPathSpeech.state;
      var voice = NumberPathSpeech.voiceFor(language);
      if (!voice) {
        NumberPathSpeech.unvoiced(language);
        return;
      }
      var utterance = new SpeechSynthesisUtterance(text);
      utterance.voice = voice;
      utterance.lang = language === 'tr' ? 'tr-TR' : String(voice.lang).replace('_', '-');
      state.synth.speak(utterance);
    },
    sayWaiting: function () {
      var state = NumberPathSpeech.state;
      var phrase = state.waiting;
      clearTimeout(state.timer);
      state.waiting = null;
      if (phrase) NumberPathSpeech.speak(phrase.text, phrase.language);
    },
    say: function (text, language) {
      var state = NumberPathSpeech.state;
      if (!state.synth) return;
      state.synth.cancel();
      if (state.listed) {
        NumberPathSpeech.speak(text, language);
        return;
      }
      clearTimeout(state.timer);
      state.waiting = { text: text, language: language };
      state.timer = setTimeout(function () {
        state.listed = true;  // no list came: the voices there are are all there are
        NumberPathSpeech.sayWaiting();
      }, NumberPathSpeech.listWait);
    },
    stop: function () {
      var state = NumberPathSpeech.state;
      clearTimeout(state.timer);
      state.waiting = null;
      if (state.synth) state.synth.cancel();
    },
  },

  // 1 when the browser can speak at all.
  numberpath_speech_start__deps: ['$NumberPathSpeech'],
  numberpath_speech_start: function () {
    NumberPathSpeech.start();
    return NumberPathSpeech.state.synth ? 1 : 0;
  },

  numberpath_speech_say__deps: ['$NumberPathSpeech'],
  numberpath_speech_say: function (text, language) {
    NumberPathSpeech.say(UTF8ToString(text), UTF8ToString(language));
  },

  numberpath_speech_stop__deps: ['$NumberPathSpeech'],
  numberpath_speech_stop: function () { NumberPathSpeech.stop(); },

  numberpath_speech_busy__deps: ['$NumberPathSpeech'],
  numberpath_speech_busy: function () {
    var state = NumberPathSpeech.state;
    if (!state.synth) return 0;
    return state.waiting || state.synth.speaking || state.synth.pending ? 1 : 0;
  },

  // Writes into `out` (of `size` bytes) a language found to have no voice and not told yet;
  // 0 when there is none, else the bytes written.
  numberpath_speech_take_unvoiced__deps: ['$NumberPathSpeech'],
  numberpath_speech_take_unvoiced: function (out, size) {
    var state = NumberPathSpeech.state;
    if (!state.unvoiced.length) return 0;
    return stringToUTF8(state.unvoiced.shift(), out, size);
  },
});
