// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Forms.h"

#include "authoring/Form1.h"
#include "authoring/frmInstructor.h"
#include "results/frmDisplayGrade.h"
#include "taking/frmStudent.h"

Forms::Forms(TestProgram& data, Platform& platform)
    : data_(data), platform_(platform), taking_(data), handIn_(taking_, platform) {}

frmStudent* Forms::student() const { return static_cast<frmStudent*>(student_.data()); }
frmInstructor* Forms::instructor() const {
    return static_cast<frmInstructor*>(instructor_.data());
}
frmDisplayGrade* Forms::results() const { return static_cast<frmDisplayGrade*>(results_.data()); }
Form1* Forms::about() const { return static_cast<Form1*>(about_.data()); }

Forms::~Forms() {
    destroying_ = true;
    for (QWidget* window : {student_.data(), instructor_.data(), results_.data(), about_.data()}) {
        delete window;
    }
}

void Forms::track(QWidget* window) {
    // Closing a window with its close box destroys it, as unloading does.
    window->setAttribute(Qt::WA_DeleteOnClose);
    ++liveWindows_;
    connect(window, &QObject::destroyed, this, &Forms::windowGone);
}

void Forms::windowGone() {
    --liveWindows_;
    if (liveWindows_ == 0 && !destroying_ && !ended_) endProgram();
}

void Forms::unload(QWidget* window) {
    if (!window) return;
    window->hide();
    window->deleteLater();
}

frmStudent* Forms::loadStudent() {
    if (student_) return student();
    auto* window = new frmStudent(taking_, platform_);
    student_ = window;
    track(window);
    connect(window, &frmStudent::editTestRequested, this, &Forms::editTest);
    // Direct: the results window is up before the grading click returns.
    connect(window, &frmStudent::resultsRequested, this, &Forms::loadResults);
    connect(window, &frmStudent::endProgramRequested, this, &Forms::endProgram);
    handIn_.attach(window);
    window->Form_Load();
    return window;
}

void Forms::unloadStudent() {
    QWidget* window = student_;
    student_ = nullptr;
    unload(window);
}

frmInstructor* Forms::loadInstructor() {
    if (instructor_) return instructor();
    auto* window = new frmInstructor(data_, platform_);
    instructor_ = window;
    track(window);
    connect(window, &frmInstructor::takeTestRequested, this, &Forms::takeTest);
    connect(window, &frmInstructor::aboutRequested, this, &Forms::showAbout);
    connect(window, &frmInstructor::endProgramRequested, this, &Forms::endProgram);
    window->Form_Load();
    return window;
}

void Forms::editTest() {
    loadInstructor();
    unloadStudent();
}

void Forms::takeTest() {
    loadStudent();
    unloadInstructor();
}

void Forms::unloadInstructor() {
    QWidget* window = instructor_;
    instructor_ = nullptr;
    unload(window);
}

frmDisplayGrade* Forms::loadResults() {
    // The window on screen must show only the latest grading, so a new one replaces it.
    if (results_) {
        QWidget* old = results_;
        results_ = nullptr;
        // The new window is tracked before the old one goes, so the count never reaches zero.
        frmDisplayGrade* window = newResults();
        unload(old);
        window->Form_Load();
        return window;
    }
    frmDisplayGrade* window = newResults();
    window->Form_Load();
    return window;
}

frmDisplayGrade* Forms::newResults() {
    auto* window = new frmDisplayGrade(data_);
    results_ = window;
    track(window);
    return window;
}

Form1* Forms::showAbout() {
    if (!about_) {
        auto* window = new Form1;
        about_ = window;
        track(window);
    }
    about()->Show();
    return about();
}

void Forms::endProgram() {
    if (ended_) return;
    ended_ = true;
    platform_.endProgram();
    unload(student_);
    unload(instructor_);
    unload(results_);
    unload(about_);
    student_ = nullptr;
    instructor_ = nullptr;
    results_ = nullptr;
    about_ = nullptr;
}
