// The baseline of the window benchmark: the least a FreeGLUT program does to show a picture.
// It opens an 800 x 688 double-buffered window titled by its one argument, clears it to grey,
// swaps once, and ends on q (or its close button).
#include <GL/freeglut.h>

namespace {

void on_display() {
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

void on_keyboard(unsigned char key, int, int) {
    if (key == 'q' || key == 'Q') glutLeaveMainLoop();
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(800, 688);
    glutCreateWindow(argc > 1 ? argv[1] : "bare window");
    glutDisplayFunc(on_display);
    glutKeyboardFunc(on_keyboard);
    glutMainLoop();
    return 0;
}
